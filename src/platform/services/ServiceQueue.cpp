// The answers of the simulated services, delivered frame by frame.
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesInternal.h"

namespace pw::services {

namespace {

struct Item {
    // On the unscaled clock, in seconds.
    double due;
    int frame;  // asked for in this frame: runs in a later one
    uint64_t seq;
    std::function<void()> f;
    std::string what;
};

struct Queue {
    std::vector<Item> items;
    uint64_t seq = 0;
};

Queue& queue() {
    static auto* q = new Queue();
    return *q;
}

// Moves the due items out of the queue before running them, so a callback can call later() without
// disturbing this loop. What it adds carries the current frame number and waits for a later frame,
// even with no delay.
void deliver() {
    Engine& e = Engine::get();
    Queue& q = queue();
    // The slack keeps rounding in the due time from holding an answer back one more frame.
    const double now = e.unscaledTime() + 1e-9;
    std::vector<Item> due;
    auto split = std::stable_partition(q.items.begin(), q.items.end(),
                                       [&](const Item& i) { return !(i.due <= now && i.frame < e.frameCount()); });
    std::move(split, q.items.end(), std::back_inserter(due));
    q.items.erase(split, q.items.end());
    // Earlier due times go first; `seq` settles ties, so two answers due at the same moment keep
    // the order of their later() calls.
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Item& i : due) {
        try {
            i.f();
        } catch (const std::exception& ex) {
            Log::error("services: " + i.what + ": " + ex.what());
        } catch (...) {
            Log::error("services: " + i.what + ": unknown fault");
        }
    }
}

const bool hooked = [] {
    Engine& e = Engine::get();
    e.addHook(Hook::UIEvents, deliver);
    e.addHook(Hook::Reset, [] { queue().items.clear(); });
    return true;
}();

}  // namespace

// A negative delay counts as zero.
void later(double seconds, std::function<void()> f, std::string what) {
    Engine& e = Engine::get();
    Queue& q = queue();
    q.items.push_back({e.unscaledTime() + std::max(0.0, seconds), e.frameCount(), ++q.seq, std::move(f), std::move(what)});
}

size_t laterCount() { return queue().items.size(); }

}  // namespace pw::services
