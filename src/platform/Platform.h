#pragma once
// Starting the engine layer for a run: assets, app data folder, preferences, random seed,
// the once-a-frame preferences commit and the dump sections of the core.
#include <string>

namespace pw {

struct PlatformOptions {
    std::string assetsDir;  // holds build.json, scenes/, templates/, sprites/, sounds/
    std::string dataDir;    // empty: the user's data folder
    unsigned seed = 12345;
};

void initPlatform(const PlatformOptions& o);
// Commits the preferences and closes the store (quit, going to the background).
void shutdownPlatform();

}  // namespace pw
