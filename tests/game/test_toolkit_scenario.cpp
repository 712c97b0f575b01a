// The house toolkit played headless by tests/scenarios/house_toolkit.json: the music slider of the
// menu's settings, the play room's share button pressed twice, a 50-frame stroke on the drawing
// board, two seconds said to the parrot while its button is held, and 2.5 s on the recorder.
#include <fstream>

#include "ShippedScenario.h"
#include "platform/core/DateTime.h"
#include "platform/render/RenderSystem.h"

using namespace shipped;

namespace {

class ToolkitScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_toolkit"; }
    static float volume(const json& dump, const std::string& name) { return field(object(dump, name), "AudioSource", "volume"); }
    static int parrot(const json& dump) { return field(object(dump, "Parrot"), "GameController", "_playerState"); }
    static int plays(const json& dump, const std::string& objectName) {
        int n = 0;
        for (const json& e : dump["audio"]["events"]) n += e["event"] == "play" && e["object"] == objectName;
        return n;
    }
};

}  // namespace

TEST_F(ToolkitScenario, SettingsShareDrawingTheParrotAndTheRecorder) {
    const json dumps = play(scenario("house_toolkit.json"), "56", "22.65,24,36.5,38.2,40.1,44.5,48.5,52.4,55.2");
    expectQuietRun(dumps);

    // The music follows its slider down to nothing at once; the sounds keep their volume.
    EXPECT_FLOAT_EQ(volume(at(dumps, 22.65), "BgSound"), 0.0f);
    EXPECT_FLOAT_EQ(volume(at(dumps, 22.65), "Sounds"), 1.0f);
    EXPECT_FALSE(shown(at(dumps, 24), "SettingsPanel"));
    EXPECT_FLOAT_EQ(volume(at(dumps, 36.5), "BgSound"), 0.0f) << "the music object lasts the run, and its volume";

    // Two shares leave one picture of the screen, and the share sheet got the text and the file.
    const fs::path folder = dir / "data" / "Ostrevale";
    std::vector<fs::path> pictures;
    for (const auto& f : fs::directory_iterator(folder)) pictures.push_back(f.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].filename().string().rfind("TempImages", 0), 0u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    const pw::PixelBuffer px = pw::RenderSystem::readImageFile(pictures[0].string());
    EXPECT_EQ(px.width, 1280);
    EXPECT_EQ(px.height, 720);
    int shares = 0;
    for (const json& c : at(dumps, 36.5)["services"]["calls"]) {
        if (c["service"] != "Share") continue;
        ++shares;
        EXPECT_EQ(c["args"]["text"], "Come and play in our little house!");
    }
    EXPECT_EQ(shares, 2);

    // A stroke held for 50 frames is thinned on release: fewer points, the wave's corners kept.
    const json line = field(object(at(dumps, 38.2), "Crayon"), "LineRenderer", "positions");
    EXPECT_GE(line.size(), 6u);
    EXPECT_LT(line.size(), 50u);
    EXPECT_FALSE(shown(at(dumps, 40.1), "DrawingPanel"));

    // Loud enough with its button held, the parrot listens for 4 s, says it back for 4 s with its
    // sparkles, and listens again.
    EXPECT_EQ(parrot(at(dumps, 40.1)), 1);
    EXPECT_EQ(parrot(at(dumps, 44.5)), 2);
    EXPECT_EQ(plays(at(dumps, 44.5), "Parrot"), 1);
    EXPECT_EQ(parrot(at(dumps, 48.5)), 0);
    EXPECT_EQ(plays(at(dumps, 52.4), "Parrot"), 1) << "quiet, it does not talk again";

    // The recorder: the music stops at the press, the 2.5 s held play back from the release, the
    // music comes again 2 s after it, and the voice counts for its achievement.
    EXPECT_EQ(plays(at(dumps, 52.4), "RecordButton"), 0);
    double stopped = -1, played = -1, ended = -1, musicAgain = -1;
    for (const json& e : at(dumps, 55.2)["audio"]["events"]) {
        const double t = e["time"].get<double>();
        if (e["object"] == "BgSound" && e["event"] == "stop" && t > 49) stopped = t;
        if (e["object"] == "BgSound" && e["event"] == "play" && t > 49) musicAgain = t;
        if (e["object"] == "RecordButton" && e["event"] == "play") played = t;
        if (e["object"] == "RecordButton" && e["event"] == "end") ended = t;
    }
    EXPECT_NEAR(stopped, 50.0, 0.05);
    EXPECT_NEAR(played, 52.5, 0.05);
    EXPECT_NEAR(ended - played, 2.5, 0.03);
    EXPECT_NEAR(musicAgain - played, 2.0, 0.03);
    EXPECT_FLOAT_EQ(at(dumps, 55.2)["prefs"]["Record Voice"]["value"].get<float>(), 50.0f);
}

// The lock screen's countdown measures from the stored start on the wall clock, so a new run of the
// app goes on counting where the last one left off.
TEST_F(ToolkitScenario, TheCountdownGoesOnAcrossARestart) {
    // The script stores the start 10 s before the first run's clock.
    const json events = json::parse(std::ifstream(scenario("countdown_restart.json")))["events"];
    EXPECT_EQ(events[0]["setPref"]["string"], pw::DateTime::FromCivil(2026, 3, 7, 9, 4, 53)->ToBinaryText());
    // The second run only looks: the start it measures from is the one the first run stored.
    const fs::path again = dir / "countdown_again.json";
    std::ofstream(again) << json{{"events", json(events.begin() + 1, events.end())}}.dump();
    auto left = [&](const fs::path& script, const std::string& clock) {
        const json dumps = play(script, "4.5", "4.4", {"--scene", "hall way", "--clock", clock});
        const json& d = at(dumps, 4.4);
        EXPECT_TRUE(shown(d, "LockPanel"));
        EXPECT_EQ(text(d, "LockTime"), "00:57");
        for (const json& c : object(d, "LockPanel")["components"])
            if (c["type"] == "timers") return c["fields"]["RemaingTime"].get<long long>();
        ADD_FAILURE() << "no countdown on the lock screen";
        return -1LL;
    };
    // 57.6 s in all: 14 s gone at the first look, 34 s at the look in a run started 20 s later.
    EXPECT_EQ(left(scenario("countdown_restart.json"), "2026-03-07T09:05:03"), 43);
    EXPECT_EQ(left(again, "2026-03-07T09:05:23"), 23);
}
