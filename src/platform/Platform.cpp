#include "platform/Platform.h"

#include <filesystem>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/AppData.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void initPlatform(const PlatformOptions& o) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // A crash loses at most the writes of the current frame.
        Engine::get().addHook(Hook::FrameEnd, [] { PrefsStore::global().commit(); });
        registerDumpSection("prefs", [] { return PrefsStore::global().toJson(); });
    }
    if (!o.dataDir.empty()) AppData::setRoot(o.dataDir);
    // An unusable folder is not fatal: open() says so and the settings live in memory this run.
    std::error_code ec;
    std::filesystem::create_directories(AppData::root(), ec);
    PrefsStore::global().open((std::filesystem::path(AppData::root()) / "prefs.db").string());
    Random::InitState(o.seed);
    Engine::get().scenes().setAssetsRoot(o.assetsDir);
}

void shutdownPlatform() { PrefsStore::global().close(); }

}  // namespace pw
