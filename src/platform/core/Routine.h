#pragma once
// Routines are C++20 coroutines owned by a component:
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitForSeconds(3.0f);
//           ...
//       }
//   }
//   StartCoroutine(Blink());
//
// The body runs at once up to its first wait; the scheduler resumes it in the phase
// its wait belongs to. Stopping a routine destroys the frame: the rest never runs.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace pw {

class Component;
struct RoutineState;
class AsyncOperation;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Condition, Routine };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    std::function<bool()> condition;      // Condition: resume when true
    std::shared_ptr<RoutineState> other;  // Routine: resume when it ends
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct NextFrame {};
inline constexpr NextFrame nextFrame{};
struct WaitUntil {
    std::function<bool()> cond;
    explicit WaitUntil(std::function<bool()> c) : cond(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> cond;
    explicit WaitWhile(std::function<bool()> c) : cond(std::move(c)) {}
};

class RoutineHandle;

class Routine {
public:
    struct promise_type {
        WaitSpec wait;
        std::exception_ptr error;
        RoutineState* self = nullptr;  // set by the scheduler when started
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) { return set(WaitKind::NextFrame); }
        std::suspend_always await_transform(WaitForSeconds w) { return set(WaitKind::Seconds, w.seconds); }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            return set(WaitKind::RealSeconds, w.seconds);
        }
        std::suspend_always await_transform(WaitForFixedUpdate) { return set(WaitKind::FixedStep); }
        std::suspend_always await_transform(WaitForEndOfFrame) { return set(WaitKind::EndOfFrame); }
        std::suspend_always await_transform(WaitUntil w) { return set(WaitKind::Condition, 0, std::move(w.cond)); }
        std::suspend_always await_transform(WaitWhile w) {
            auto c = std::move(w.cond);
            return set(WaitKind::Condition, 0, [c] { return !c(); });
        }
        std::suspend_always await_transform(const RoutineHandle& h);
        std::suspend_always await_transform(Routine&& child);
        std::suspend_always await_transform(const std::shared_ptr<AsyncOperation>& op);

    private:
        std::suspend_always set(WaitKind kind, double amount = 0, std::function<bool()> cond = {}) {
            wait = WaitSpec{};
            wait.kind = kind;
            wait.amount = amount;
            wait.condition = std::move(cond);
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

private:
    std::coroutine_handle<promise_type> h_;
};

// Engine-side record of one started routine.
struct RoutineState {
    std::coroutine_handle<Routine::promise_type> h;
    Component* owner = nullptr;
    std::string name;
    bool running = false;   // inside resume right now
    bool finished = false;  // ended, faulted or stopped
    bool stopRequested = false;
    uint64_t waitSeq = 0;   // changes each time the routine files a new wait
    ~RoutineState();
};

}  // namespace pw
