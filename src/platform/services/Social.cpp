/*
 * Plays the social service from the settings: Init() queues its completion for a later frame, and
 * that completion sets a flag which overrides the configured starting state until the engine
 * resets.
 */
#include "platform/services/Social.h"

#include <optional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

// Unset: what the settings say at the start.
std::optional<bool>& initialised() {
    static std::optional<bool> v;
    return v;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { initialised().reset(); });
    return true;
}();

}  // namespace

bool Social::IsInitialized() {
    bool on = initialised().value_or(ServiceSettings::get().socialInitialized);
    ServiceLog::record("Social", "IsInitialized", {{"result", on}});
    return on;
}

// Recorded before the throw, so a failing start shows in the log too. With no delay set, the
// completion is dropped and never runs. Repeated calls each queue their own completion.
void Social::Init(std::function<void()> onInitComplete) {
    const ServiceSettings& s = ServiceSettings::get();
    ServiceLog::record("Social", "Init", {{"fails", s.socialInitFails}, {"answers", s.socialInitSeconds.has_value()}});
    if (s.socialInitFails) throw std::runtime_error("the social service could not start");
    if (!s.socialInitSeconds) return;
    services::later(*s.socialInitSeconds, [f = std::move(onInitComplete)] {
        // Set before the callback, so IsInitialized() is already true inside it.
        initialised() = true;
        ServiceLog::record("Social", "initialized");
        if (f) f();
    }, "social service initialisation");
}

void Social::ActivateApp() { ServiceLog::record("Social", "ActivateApp"); }

}  // namespace pw
