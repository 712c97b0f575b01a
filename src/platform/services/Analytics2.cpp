/*
 * Answers the dependency check from the configured status and keeps one collection switch. The
 * switch starts off and goes off again at engine reset; events are recorded either way, with its
 * value at that moment.
 */
#include "platform/services/Analytics2.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

bool& collecting() {
    static bool on = false;
    return on;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { collecting() = false; });
    return true;
}();

}  // namespace

void Analytics2::CheckAndFixDependencies(std::function<void(DependencyStatus)> then) {
    const std::string status = ServiceSettings::get().analyticsDependencies;
    ServiceLog::record("Analytics2", "CheckAndFixDependencies", {{"status", status}});
    // Thrown straight to the caller, after the record is made; then is not called in this case.
    if (status == "fail") throw std::runtime_error("the dependency check could not start");
    // The match is exact and case-sensitive: a status other than Available counts as Unavailable.
    const DependencyStatus s = status == "Available" ? DependencyStatus::Available : DependencyStatus::Unavailable;
    services::later(0, [s, then = std::move(then)] {
        if (then) then(s);
    }, "second analytics dependency check");
}

void Analytics2::SetCollectionEnabled(bool on) {
    collecting() = on;
    ServiceLog::record("Analytics2", "SetCollectionEnabled", {{"on", on}});
}

bool Analytics2::collectionEnabled() { return collecting(); }

void Analytics2::LogEvent(const std::string& name) {
    ServiceLog::record("Analytics2", "LogEvent", {{"name", name}, {"collected", collecting()}});
}

}  // namespace pw
