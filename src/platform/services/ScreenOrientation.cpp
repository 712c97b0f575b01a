/*
 * Answers with the orientation set by the game, or else the one named in the settings. A value
 * passed to set() wins until a reset clears it, after which the settings count again.
 */
#include "platform/services/ScreenOrientation.h"

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"

namespace pw {

namespace {

// Serves both to match the settings' name and to check values in set(). An orientation left out
// here would be refused by set() and not found by name.
constexpr ScreenOrientation kAll[] = {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                                      ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
                                      ScreenOrientation::AutoRotation};

// Empty until the game sets an orientation.
std::optional<ScreenOrientation>& chosen() {
    static std::optional<ScreenOrientation> o;
    return o;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { chosen().reset(); });
    return true;
}();

}  // namespace

const char* screenOrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "?";
}

ScreenOrientation Orientation::current() {
    if (chosen()) return *chosen();
    const std::string& name = ServiceSettings::get().orientation;
    for (ScreenOrientation o : kAll)
        if (name == screenOrientationName(o)) return o;
    // Reached when the settings' name matches none of the known ones; the match is exact,
    // including case.
    return ScreenOrientation::LandscapeLeft;
}

void Orientation::set(ScreenOrientation o) {
    bool known = false;
    // An enum can hold any number cast to it, so the value is compared with the known ones. A cast
    // 9 is refused with a warning and the earlier choice stays.
    for (ScreenOrientation k : kAll) known |= k == o;
    if (!known) {
        Log::warning("Screen.orientation: " + std::to_string(int(o)) + " is not an orientation");
        return;
    }
    chosen() = o;
    ServiceLog::record("Screen", "orientation", {{"value", screenOrientationName(o)}});
}

// AutoRotation counts as landscape, so false means one of the two portrait values.
bool Orientation::isLandscape() {
    ScreenOrientation o = current();
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight ||
           o == ScreenOrientation::AutoRotation;
}

}  // namespace pw
