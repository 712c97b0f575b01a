#pragma once
// A component's static value that belongs to one run of the game: it goes back to its start value
// whenever the engine resets (tests, restarts), so no state leaks from one run into the next and no
// class needs its own reset hook.
#include <type_traits>
#include <utility>

#include "platform/core/Engine.h"

namespace pw {

// Only for objects of static storage: the reset hook keeps `this` for the rest of the program.
template <class T> class RunStatic {
public:
    explicit RunStatic(T start = T{})
        requires std::is_copy_constructible_v<T>
        : start_(start), value_(std::move(start)) {
        hookReset();
    }
    // A move-only value (an owner of something made on first use) starts, and goes back to, empty.
    RunStatic()
        requires(!std::is_copy_constructible_v<T>)
    {
        hookReset();
    }
    RunStatic(const RunStatic&) = delete;
    RunStatic& operator=(const RunStatic&) = delete;

    RunStatic& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    T& get() { return value_; }
    const T& get() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    void hookReset() {
        Engine::get().addHook(Hook::Reset, [this] {
            if constexpr (std::is_copy_constructible_v<T>) value_ = start_;
            else value_ = T{};
        });
    }

    T start_{};  // unused for a move-only value
    T value_;
};

}  // namespace pw
