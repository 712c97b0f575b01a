// Seeded random taps, holds and drags over every shipped scene: no engine fault, no crash,
// and the preferences on disk afterwards holding what the run left in memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

TEST(RandomInput, EveryShippedSceneSurvivesSeededTouches) {
    fs::path dir = fs::temp_directory_path() / ("pw_random_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Engine::get().reset();
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    o.dataDir = (dir / "data").string();
    initPlatform(o);
    // One value of each kind the game never writes, so the check has something to find even if
    // no tap happens to set a preference.
    PrefsStore::global().setInt("test.random.int", -7);
    PrefsStore::global().setFloat("test.random.float", 0.375f);
    PrefsStore::global().setString("test.random.string", "kept");
    const auto scenes = Engine::get().scenes().buildList();
    for (size_t s = 0; s < scenes.size(); ++s) {
        Engine::get().reset();
        Log::clear();
        Random::InitState(unsigned(1000 + s));
        ASSERT_TRUE(Engine::get().scenes().loadNow(scenes[s]).ok) << scenes[s];
        InputSystem& in = InputSystem::get();
        const int w = Screen::width(), h = Screen::height();
        bool down = false;
        for (int frame = 0; frame < 600; ++frame) {  // 12 s of play
            int r = Random::Range(0, 100);
            Vec2 p{Random::Range(0.0f, float(w)), Random::Range(0.0f, float(h))};
            if (!down && r < 10) {
                in.pushMouseMove(p);
                in.pushMouseButton(0, true);
                down = true;
            } else if (down && r < 15) {
                in.pushMouseButton(0, false);
                down = false;
            } else if (down) {
                in.pushMouseMove(p);
            }
            Engine::get().runFrame(0.02);
        }
        if (down) in.pushMouseButton(0, false);
        Engine::get().runFrames(5, 0.02);
        EXPECT_EQ(Engine::get().faultCount(), 0) << "faults in scene " << scenes[s];
        if (Engine::get().faultCount())
            for (auto& e : Log::entries())
                if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
    }
    PrefsStore& store = PrefsStore::global();
    EXPECT_EQ(store.getInt("test.random.int"), -7);
    EXPECT_EQ(store.getFloat("test.random.float"), 0.375f);
    EXPECT_EQ(store.getString("test.random.string"), "kept");
    store.commit();
    const nlohmann::json inMemory = store.toJson();
    PrefsStore reopened;
    EXPECT_TRUE(reopened.open((dir / "data" / "prefs.db").string()));
    // open() also succeeds on a damaged file by starting afresh, so the values and the folder tell.
    EXPECT_EQ(reopened.toJson(), inMemory);
    for (const auto& f : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(f.path().filename().string().find(".corrupt"), std::string::npos) << f.path();
    shutdownPlatform();
    Engine::get().reset();
    fs::remove_all(dir);
}
