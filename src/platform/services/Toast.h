#pragma once
// A short note at the bottom of the screen. Recorded; in the window it shows for 2 s
// (3.5 s when long).
#include <string>

namespace pw {

struct Toast {
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;
    static void Show(const std::string& text, bool longDuration = false);
    // The toast on screen now, "" when none.
    static std::string current();
};

}  // namespace pw
