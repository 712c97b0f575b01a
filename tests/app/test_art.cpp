// The shipped art: every shipped scene rendered offscreen draws placeholder boxes only for
// sprites sprites.json marks as still to draw, and --validate names what is missing or unused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "Runner.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/audio/AudioField.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteField.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Carries three lists that look alike in scene JSON, where each is an array of strings. Only the
// registered field types tell sounds and sprites from plain words, which is what the validation
// test relies on.
struct ArtProbe : Component {
    std::vector<AudioClipRef> sounds;
    std::vector<const Sprite*> frames;
    std::vector<std::string> words;
};
// Registered under its own name so that room.json can ask for an "ArtProbe" component.
PW_REGISTER(ArtProbe) {
    t.field("sounds", &ArtProbe::sounds).field("frames", &ArtProbe::frames).field("words", &ArtProbe::words);
}

std::string joined(const std::set<std::string>& names) {
    std::string s;
    // The separator goes in front of every name but the first; the set gives them in sorted order.
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Gives each test a reset engine and an empty folder named after the process id, so test processes
// running at the same time do not share files.
class Art : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        dir_ = fs::temp_directory_path() / ("pw_art_" + std::to_string(getpid()));
        // An earlier process with the same id may have left its folder behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Log::setEcho(false);  // runMain turned warnings on for stderr
        // The store is closed before its folder is deleted, as the data directory lies inside it.
        PrefsStore::global().close();
        Engine::get().reset();
        fs::remove_all(dir_);
    }
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Runs the program's own entry point in this process, with the program name put in as argument
    // 0.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "playworld");
        std::vector<char*> argv;
        // The pointers are taken only after the insert, which can move the strings, and stay valid
        // while args lives.
        for (auto& a : args) argv.push_back(a.data());
        return app::runMain(int(argv.size()), argv.data());
    }
    fs::path dir_;
};

// The demo scene is the engine's own showcase of placeholder boxes (its test reads their colours),
// so it is the one shipped scene without art.
TEST_F(Art, ShippedScenesDrawPlaceholdersOnlyForSpritesStillToDraw) {
    PlatformOptions o;
    o.assetsDir = PW_ASSETS_DIR;
    // Keeps saved data inside the test's folder.
    o.dataDir = (dir_ / "data").string();
    initPlatform(o);

    std::set<std::string> stillToDraw;
    for (const SpriteLibrary::Declared& d : SpriteLibrary::declared()) {
        if (!d.stillToDraw) continue;
        stillToDraw.insert(d.name);
        // The mark is checked from the other side too: a sprite that has gained a picture file may
        // not stay marked.
        EXPECT_EQ(SpriteLibrary::pictureFile(d.name), "")
            << d.name << " has a drawing now: drop its \"placeholder\": true from sprites.json";
    }
    std::set<std::string> seenStillToDraw;
    const std::vector<std::string> scenes = Engine::get().scenes().buildList();
    // With an empty list the loop below would pass without having looked at a scene.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        if (scene == "demo") continue;
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok);
        // Some pictures only appear once their tweens have run (the splash logo grows in).
        const std::map<std::string, int> before = SpriteLibrary::placeholderDraws();
        // Six rounds of ten 0.05 s frames cover 3 s of scene time, with a picture drawn every half
        // second so that sprites shown late or briefly can be met.
        for (int step = 0; step < 6; ++step) {
            Engine::get().runFrames(10, 0.05);
            RenderSystem::get().renderOffscreen();
        }
        std::set<std::string> unexpected;
        // The draw counts run on across scenes, so a name belongs to this one only if it is new or
        // its count has risen: 4 before and 4 now is passed over, 4 before and 6 now is looked at.
        for (const auto& [name, draws] : SpriteLibrary::placeholderDraws()) {
            auto was = before.find(name);
            if (was != before.end() && was->second == draws) continue;  // an earlier scene's
            if (stillToDraw.count(name)) seenStillToDraw.insert(name);
            else unexpected.insert(name);
        }
        EXPECT_TRUE(unexpected.empty()) << "drawn as placeholder boxes but not marked still to draw: "
                                        << joined(unexpected);
    }
    // What is left to draw, for whoever draws next; empty once every mark is gone.
    if (!seenStillToDraw.empty())
        std::cout << "[   art    ] still to draw, shown in the scenes: " << joined(seenStillToDraw) << "\n";
}

// Builds a one-scene asset folder in which missing, unused and properly used files stand side by
// side, validates it through the runner and searches the captured stderr for each expected text.
TEST_F(Art, ValidateWarnsAboutMissingDrawingsAndSoundsAndUnusedDrawingsOnly) {
    const fs::path a = dir_ / "assets";
    write(a / "build.json", R"({"scenes": ["room"]})");
    // The scene names assets through single fields and through lists, as both ways have to count
    // as use and both have to reveal a missing file.
    write(a / "scenes" / "room.json", R"({"objects": [
        {"name": "picture", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "drawn"}}]},
        {"name": "todo", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "missing_art"}}]},
        {"name": "speaker", "components": [{"type": "AudioSource", "fields": {"clip": "gone"}},
                                            {"type": "AudioSource", "fields": {"clip": "present"}}]},
        {"name": "probe", "components": [{"type": "ArtProbe", "fields": {
            "sounds": ["listed_gone", "present"], "frames": ["also_drawn"], "words": ["plain words"]}}]}]})");
    // "declared_only" has neither a mark nor a drawing, and no object in the scene names it, so
    // its warning can come only from the declaration.
    write(a / "sprites" / "sprites.json", R"({"drawn": {}, "missing_art": {"placeholder": true}, "declared_only": {}})");
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)";
    // "also_drawn" is left out of sprites.json and is known only from the probe's list; "spare" is
    // named nowhere.
    for (const char* f : {"drawn.svg", "also_drawn.svg", "spare.svg"}) write(a / "sprites" / f, svg);
    PixelBuffer px(2, 2, Color{0, 1, 0, 1});
    // A PNG nobody names stands beside the unused SVG, so both picture formats are covered.
    ASSERT_TRUE(RenderSystem::writePng(px, (a / "sprites" / "old.png").string(), true));
    write(a / "sounds" / "present.wav", "");  // named and there; what is in it is the sound loader's business

    ::testing::internal::CaptureStderr();
    const int status = run({"--validate", "--assets", a.string()});
    // Capturing ends before the first check, so the text can be added to every failure message
    // below.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << "warnings leave the exit status alone\n" << err;
    struct Case {
        const char* what;
        std::string text;
        // True means the text has to appear in stderr, false that it must not.
        bool warned;
    };
    // The rows that expect no warning hold only the start of a message or a bare phrase, so any
    // warning with that wording fails them, however it goes on.
    const Case cases[] = {
        {"declared, marked, no drawing", "sprite \"missing_art\" is declared in sprites.json but has no drawing", true},
        {"the mark is mentioned", "(marked still to draw)", true},
        {"declared, no drawing", "sprite \"declared_only\" is declared", true},
        {"declared and drawn", "sprite \"drawn\"", false},
        {"a sound field without a file", "sound \"gone\" (named in room.json) has no file", true},
        {"a sound list entry without a file", "sound \"listed_gone\" (named in room.json) has no file", true},
        {"a sound with a file", "sound \"present\"", false},
        {"a list of plain strings holds no sounds", "plain words", false},
        {"a drawing nothing names", "drawing spare.svg is used by no scene or template", true},
        {"a picture nothing names", "drawing old.png is used by no scene or template", true},
        {"a drawing a sprite field names", "drawing drawn.svg", false},
        {"a drawing a sprite list names", "drawing also_drawn.svg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(err.find(c.text) != std::string::npos, c.warned) << c.what << "\n" << err;
}

}  // namespace
