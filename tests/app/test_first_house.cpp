// The shipped game driven by the scripted touches of tests/scenarios/ through the headless runner:
// from build index 0 by the splash and loading screen, the menu and the loading screen in front of
// the house into the hall way, feeding and dressing there, a visit to the play room and the way
// home; and the hall way's family on its chair, in its bed and in new clothes. Everything is
// checked in the runner's dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Runner.h"
#include "support/DumpQuery.h"
#include "platform/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class ShippedGame : public ::testing::Test {
protected:
    fs::path dir;
    json dumps;

    void SetUp() override {
        Engine::get().reset();
        dir = fs::temp_directory_path() / ("pw_shipped_game_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Plays `script` for `seconds` from build index 0 (or `scene`), with dumps at `dumpAt`.
    void play(const std::string& script, const std::string& seconds, const std::string& dumpAt,
              const std::string& scene = "") {
        std::vector<std::string> args = {"playworld", "--headless", "--assets", PW_ASSETS_DIR,
                                         "--script", std::string(PW_TEST_FIXTURES) + "/../scenarios/" + script,
                                         "--seconds", seconds, "--data-dir", (dir / "data").string(),
                                         "--dump", (dir / "dump.json").string(), "--dump-at", dumpAt};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ASSERT_EQ(app::runMain(int(argv.size()), argv.data()), 0);
        std::ifstream in(dir / "dump.json");
        dumps = json::parse(in)["dumps"];
    }
    void expectCleanRun() const {
        for (const json& d : dumps) EXPECT_EQ(d["faults"], 0) << d["at"];
    }
    void TearDown() override {
        PrefsStore::global().close();
        Engine::get().reset();
        fs::remove_all(dir);
    }

    const json& at(double t) const {
        for (const json& d : dumps)
            if (std::abs(d["at"].get<double>() - t) < 1e-6) return d;
        throw std::runtime_error("no dump at " + std::to_string(t));
    }
    static const json* find(const json& objects, const std::string& name) { return dumpq::findObject(objects, name); }
    static const json& object(const json& dump, const std::string& name) {
        const json* o = find(dump["objects"], name);
        if (!o) throw std::runtime_error("no object " + name + " at " + dump["at"].dump());
        return *o;
    }
    static json field(const json& obj, const std::string& type, const std::string& name) {
        for (const json& c : obj["components"])
            if (c["type"] == type) return c["fields"][name];
        return nullptr;
    }
    static bool enabled(const json& obj, const std::string& type) {
        for (const json& c : obj["components"])
            if (c["type"] == type) return c["enabled"];
        throw std::runtime_error("no " + type + " on " + obj["name"].get<std::string>());
    }
    static std::string scene(const json& dump) { return dump["scene"]["name"]; }
    static int count(const json& list, const std::function<bool(const json&)>& pred) {
        int n = 0;
        for (const json& e : list) n += pred(e) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(ShippedGame, FromTheSplashThroughTheMenuIntoTheHouseAndHomeAgain) {
    play("first_house.json", "42", "4,6.5,19.5,21,23,28.5,31.9,34.5,35.54,37.5,41.9");
    ASSERT_EQ(dumps.size(), 11u);
    // The start scene's loading screen: the menu is ready at once, the prompt comes 5 s later,
    // and 15 s after that the menu opens by itself.
    const json& loading = at(4);
    EXPECT_EQ(scene(loading), "Splash");
    EXPECT_EQ(field(object(loading, "Percent"), "Text", "text"), "100%");
    EXPECT_FALSE(object(loading, "TapToContinue")["activeSelf"]);
    EXPECT_FALSE(enabled(object(loading, "Loading"), "Button")) << "the tap is off until the prompt";
    EXPECT_TRUE(object(at(6.5), "TapToContinue")["activeSelf"]);
    EXPECT_TRUE(enabled(object(at(6.5), "Loading"), "Button"));
    EXPECT_FALSE(object(at(6.5), "LoadingGroup")["activeSelf"]);
    EXPECT_EQ(scene(at(19.5)), "Splash");
    EXPECT_EQ(scene(at(21)), "Main Menu");
    for (const char* kept : {"Sounds", "BgSound", "AdIds", "ad_sequence"})
        EXPECT_TRUE(find(at(21)["kept"], kept)) << kept;

    // The house button leads through the second loading screen; its tap opens the hall way.
    EXPECT_EQ(scene(at(23)), "Loading");
    const json& hall = at(28.5);
    EXPECT_EQ(scene(hall), "hall way");
    EXPECT_EQ(field(object(hall, "boy_pant"), "Image", "sprite"), "brown_boy_pant");

    // The apple held at the boy's mouth is eaten up.
    const json& fed = at(31.9);
    EXPECT_FALSE(find(fed["objects"], "Apple"));
    EXPECT_EQ(count(fed["audio"]["events"], [](const json& e) { return e["event"] == "play" && e["object"] == "eat_s"; }), 1);

    // The cat lies where it was dropped; the boy wears the trousers from the bar.
    const json& dressed = at(34.5);
    const json& cat = object(dressed, "cat");
    EXPECT_EQ(cat["path"], "Canvas/HallWay/Items/cat");
    EXPECT_EQ(cat["layer"], 8);
    EXPECT_EQ(field(cat, "Image", "sprite"), "cat_sit");
    EXPECT_EQ(field(object(dressed, "boy_pant"), "Image", "sprite"), "green_boy_pant");

    // To the play room: the clock is stopped before the click, and the phone vibrates 70 ms.
    const json& play = at(35.54);
    EXPECT_EQ(scene(play), "play room");
    const json& events = play["audio"]["events"];
    double tapAt = -1;
    for (const json& c : play["services"]["calls"])
        if (c["op"] == "Vibrate") {
            EXPECT_EQ(c["args"]["ms"], 70);
            tapAt = c["realtime"];
        }
    ASSERT_GT(tapAt, 35.0) << "the switch vibrated";
    int stop = -1, click = -1;
    for (int i = 0; i < int(events.size()); ++i) {
        if (std::abs(events[i]["realtime"].get<double>() - tapAt) > 1e-6) continue;
        if (events[i]["event"] == "stop" && events[i]["object"] == "clock_s" && stop < 0) stop = i;
        if (events[i]["event"] == "play" && events[i]["clip"] == "click" && click < 0) click = i;
    }
    EXPECT_GE(stop, 0) << "the hall way's clock was stopped by the switch";
    EXPECT_GT(click, stop);

    // Back in the hall way: the cat is where it was left, showing the same picture, and the boy's
    // trousers come back 0.1 s after the place is shown.
    const json& back = at(37.5);
    EXPECT_EQ(scene(back), "hall way");
    const json& catBack = object(back, "cat");
    EXPECT_EQ(catBack["path"], "Canvas/HallWay/Items/cat");
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(catBack["localPosition"][i].get<double>(), cat["localPosition"][i].get<double>(), 0.01);
    EXPECT_EQ(field(catBack, "Image", "sprite"), "cat_sit");
    EXPECT_EQ(field(object(back, "boy_pant"), "Image", "sprite"), "green_boy_pant");

    // Home: the menu greets only once in a run.
    const json& home = at(41.9);
    EXPECT_EQ(scene(home), "Main Menu");
    EXPECT_EQ(count(home["audio"]["events"], [](const json& e) { return e["event"] == "play" && e["object"] == "Welcome"; }), 1);

    expectCleanRun();
    for (const json& d : dumps)
        EXPECT_EQ(count(d["log"], [](const json& l) { return l["level"] != "info"; }), 0) << d["at"];
}

TEST_F(ShippedGame, TheHallWaysFamilyDrinksDressesSitsAndSleeps) {
    play("hall_way_family.json", "8", "2,3.2,4.2,7.9", "hall way");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(field(object(at(2), "Milk"), "Image", "sprite"), "milk_empty") << "the girl drank it";
    EXPECT_EQ(field(object(at(3.2), "girl_frock"), "Image", "sprite"), "pink_blue_frog");
    EXPECT_EQ(field(object(at(4.2), "man_shirt"), "Image", "sprite"), "black_n_white_shirt");

    const json& end = at(7.9);
    // Seated on the chair, clear of the floor, and the seat is taken.
    const json& woman = object(end, "Woman");
    EXPECT_TRUE(field(woman, "QuillbyCharacters", "isSitting"));
    EXPECT_EQ(field(woman, "QuillbyCharacters", "TempChair")["name"], "'Chair'") << "working state is in the dump";
    const json& chair = object(end, "Chair");
    EXPECT_NEAR(woman["localPosition"][1].get<double>(), chair["localPosition"][1].get<double>() + 50, 0.5);
    EXPECT_FALSE(enabled(chair, "BoxCollider2D"));
    // In the bed: lying in its slot, and the bed is in use.
    const json& boy = object(end, "Boy");
    EXPECT_EQ(boy["path"], "Canvas/HallWay/Items/Bed/BedSlot/Boy");
    EXPECT_TRUE(field(boy, "QuillbyCharacters", "isSleeping"));
    EXPECT_EQ(object(end, "Bed")["tag"], "temp");
    expectCleanRun();
}
