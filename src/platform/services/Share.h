#pragma once
// The share sheet. There is none here: what would be shared is recorded, and the window
// shows it for a few seconds.
#include <string>

namespace pw {

struct Share {
    static constexpr double kShowSeconds = 3.0;
    static void Text(const std::string& text);
    // `imagePath` absolute or in the app data folder; a missing file is recorded as missing, with a warning.
    static void Image(const std::string& text, const std::string& imagePath);
    // What the window shows now, "" when nothing.
    static std::string current();
};

}  // namespace pw
