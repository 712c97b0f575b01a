/*
 * Keeps scheduled notifications in one list and removes them by time, by id or all together. No
 * timer runs: Schedule and pending() first drop the entries whose time has passed, so the list may
 * hold old ones between those calls. A reset clears the list, the initialised flag and the id
 * counter.
 */
#include "platform/services/Notifications.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"

namespace pw {

namespace {

struct State {
    bool initialized = false;
    // The last id given out. It is raised before use, so the first id is 1 and 0 stays free to
    // mean a refusal.
    int next = 0;
    std::vector<LocalNotification> list;
};

State& state() {
    static auto* s = new State();
    return *s;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { state() = {}; });
    return true;
}();

void prune() {
    // The small margin absorbs rounding in the clock sum. A delay of 0 is due at once, so the next
    // pending() no longer lists it.
    const double now = Engine::get().realtime() + 1e-9;
    auto& v = state().list;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const LocalNotification& n) { return n.due <= now; }), v.end());
}

}  // namespace

void LocalNotifications::Initialize(bool cancelPending) {
    state().initialized = true;
    // Ids keep counting after this, so a cancelled id is not given out again before a reset.
    if (cancelPending) state().list.clear();
    ServiceLog::record("Notifications", "Initialize", {{"cancelPending", cancelPending}});
}

bool LocalNotifications::isInitialized() { return state().initialized; }

int LocalNotifications::Schedule(const std::string& title, const std::string& text, double delaySeconds,
                                 const std::string& smallIcon, const std::string& largeIcon, const std::string& data) {
    // The finite test also catches NaN, which would pass the comparison with 0 and then never come
    // due.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) {
        Log::warning("Notifications.Schedule: '" + title + "': the delay is not a time from now; not scheduled");
        ServiceLog::record("Notifications", "Schedule", {{"title", title}, {"refused", "delay"}});
        return 0;
    }
    // Only a warning: the notification is still scheduled and gets an id.
    if (!state().initialized) Log::warning("Notifications.Schedule: '" + title + "' before the service was initialised");
    prune();
    LocalNotification n{++state().next, title, text, delaySeconds, smallIcon, largeIcon, data,
                        Engine::get().realtime() + delaySeconds};
    state().list.push_back(n);
    ServiceLog::record("Notifications", "Schedule",
                       {{"id", n.id}, {"title", title}, {"text", text}, {"delay", delaySeconds}, {"smallIcon", smallIcon},
                        {"largeIcon", largeIcon}, {"data", data}, {"initialized", state().initialized}});
    return n.id;
}

// An unknown or past id removes nothing, but the call is still recorded.
void LocalNotifications::Cancel(int id) {
    auto& v = state().list;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const LocalNotification& n) { return n.id == id; }), v.end());
    ServiceLog::record("Notifications", "Cancel", {{"id", id}});
}

void LocalNotifications::CancelAll() {
    state().list.clear();
    ServiceLog::record("Notifications", "CancelAll");
}

std::vector<LocalNotification> LocalNotifications::pending() {
    prune();
    return state().list;
}

}  // namespace pw
