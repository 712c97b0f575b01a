#pragma once
// What the simulated platform says about itself: package id, platform, connectivity,
// screen orientation. Read once from assets/services.json; tests change the values
// through get() and every engine reset puts back what the file said.
#include <string>

namespace pw {

struct ServiceSettings {
    std::string packageId = "com.playworld.kids";
    std::string version = "1.0";
    std::string platform = "LinuxPlayer";     // a RuntimePlatform name
    int reachability = 2;                     // 0 not reachable, 1 carrier data, 2 local network
    std::string orientation = "LandscapeLeft";  // a ScreenOrientation name
    bool openLinks = false;                   // window mode: hand http(s) links to the desktop browser

    static ServiceSettings& get();
    // Replaces the values with a settings file's (keys it lacks keep their defaults).
    // False, with a warning, for a missing or unreadable file.
    static bool load(const std::string& path);
    // Back to the values of the last file read (engine reset).
    static void restore();
    static std::string defaultPath();
};

}  // namespace pw
