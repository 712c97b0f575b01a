// The headless runner end to end: a script presses, drags, taps, calls by name and writes
// preferences; the dump shows what the game saw and stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Runner.h"
#include "Script.h"
#include "support/DumpQuery.h"
#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Plays whole runs of the command-line program inside the test process and checks exit status,
// stderr text, the JSON dump and the stored preferences. A test writes script or asset files into
// a temporary folder, passes arguments to app::runMain through the fixture, then reads the dump
// back and looks up components by object name. PointerProbe sits in the "pointer" scene and turns
// per-frame input into counters the dump can show. Runs share one process and its global engine
// and preference store, so state is reset around tests and between the runs of a loop. The last
// test needs none of this and calls the script parser directly.
struct PointerProbe : Component {
    int downs = 0, ups = 0, heldFrames = 0, touchesSeen = 0;
    Vec2 lastDown;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            ++downs;
            lastDown = Input::mousePosition().xy();
        }
        if (Input::GetMouseButtonUp(0)) ++ups;
        if (Input::GetMouseButton(0)) ++heldFrames;
        // Keeps the peak, not the current count: the dumps are taken after the fingers have
        // lifted, when the current count no longer shows that two were down together.
        touchesSeen = std::max(touchesSeen, Input::touchCount());
    }
};
// The names given here are the keys under "fields" in the dump, so renaming one breaks the lookups
// in the tests below. A Vec2 such as lastDown comes out as a two-number array, for example [100.0,
// 200.0].
PW_REGISTER(PointerProbe) {
    t.field("downs", &PointerProbe::downs)
        .field("ups", &PointerProbe::ups)
        .field("heldFrames", &PointerProbe::heldFrames)
        .field("touchesSeen", &PointerProbe::touchesSeen)
        .field("lastDown", &PointerProbe::lastDown);
}

class Headless : public ::testing::Test {
protected:
    // Root of everything a test writes: scripts, dumps, asset folders and data folders. The
    // process id in its name keeps test processes running at the same time apart; tests in one
    // process reuse the path, which is why it is emptied before and after each.
    fs::path dir;
    void SetUp() override {
        Engine::get().reset();
        dir = fs::temp_directory_path() / ("pw_headless_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Log::setEcho(false);  // runMain turned warnings on for stderr
        // The global store may still have its file under dir open, so it is closed before the
        // folder is deleted.
        PrefsStore::global().close();
        Engine::get().reset();
        fs::remove_all(dir);
    }
    // Takes the arguments without the program name, which it puts in front as argv[0]. The return
    // value is the exit status; the tests expect 0 for a good run, 1 for a run or validation that
    // found failures, and 2 for input that is refused or output that cannot be written.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "playworld");
        std::vector<char*> argv;
        // The loop variable must be a reference: argv keeps pointers into the strings held by
        // args, and a copy would be gone after each pass. For the same reason args must not change
        // once this loop has started.
        for (auto& a : args) argv.push_back(a.data());
        return app::runMain(int(argv.size()), argv.data());
    }
    // A missing, empty or malformed file makes parse throw, which ends the test as a failure.
    nlohmann::json read(const fs::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    }
    // The result points into the objects passed in, so the parsed dump must stay alive while it is
    // used. Test it for null before reading through it when the object may be absent.
    static const nlohmann::json* find(const nlohmann::json& objects, const std::string& name) {
        return dumpq::findObject(objects, name);
    }
    // Returns a copy of the fields of the first component with this type name, or a null JSON
    // value if there is none. Indexing that null value gives null again, so a missing component
    // shows up as a failed comparison with the expected number.
    static nlohmann::json fields(const nlohmann::json& obj, const std::string& type) {
        for (auto& c : obj["components"])
            if (c["type"] == type) return c["fields"];
        return {};
    }
};

}  // namespace

TEST_F(Headless, ScriptedRunWritesDumpsAtTheGivenTimes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the runner opens it. The other files in these tests are written the same way.
    std::ofstream(dir / "script.json") << R"({"events": [
        {"t": 0.1, "press": {"screen": [100, 200]}},
        {"t": 0.2, "move": {"world": [1, 1]}},
        {"t": 0.3, "release": {"object": "Target"}},
        {"t": 0.4, "tap": {"object": "Target"}},
        {"t": 0.5, "press": {"screen": [10, 10]}, "finger": 0},
        {"t": 0.5, "press": {"screen": [50, 10]}, "finger": 1},
        {"t": 0.6, "release": {"screen": [10, 10]}, "finger": 0},
        {"t": 0.6, "release": {"screen": [50, 10]}, "finger": 1},
        {"t": 0.7, "call": {"object": "Counter", "method": "Add", "arg": 5}},
        {"t": 0.7, "setPref": {"key": "Coins", "int": 3}},
        {"t": 0.7, "setPref": {"key": "note", "string": "it's fine"}},
        {"t": 0.8, "deletePref": "note"},
        {"t": 0.8, "call": {"object": "Nobody", "method": "Add", "arg": 1}}
    ]})";
    // One second leaves room for the last events at 0.8 and the second dump at 0.95. The first
    // dump, at 0.25, falls between the press at 0.1 and the release at 0.3, so it must show one
    // press and no later one.
    int rc = run({"--headless", "--assets", std::string(PW_TEST_FIXTURES) + "/assets", "--scene", "pointer", "--script",
                  (dir / "script.json").string(), "--seconds", "1", "--dump", (dir / "out.json").string(),
                  "--dump-at", "0.25,0.95", "--data-dir", (dir / "data").string(), "--seed", "7"});
    ASSERT_EQ(rc, 1) << "the step calling Nobody fails the run, once it has played on and written its dump";
    auto out = read(dir / "out.json");
    ASSERT_EQ(out["dumps"].size(), 2u);
    const auto& early = out["dumps"][0];
    const auto& late = out["dumps"][1];
    EXPECT_NEAR(early["at"].get<double>(), 0.25, 1e-9);
    auto* counterEarly = find(early["objects"], "Counter");
    ASSERT_TRUE(counterEarly);
    EXPECT_EQ(fields(*counterEarly, "PointerProbe")["downs"], 1);
    // The press at 0.1 gave its position in screen pixels, so the probe must see exactly those
    // numbers. The move at 0.2 comes before this dump too, but lastDown changes only on a press.
    EXPECT_EQ(fields(*counterEarly, "PointerProbe")["lastDown"], nlohmann::json::array({100.0, 200.0}));
    auto* counter = find(late["objects"], "Counter");
    auto p = fields(*counter, "PointerProbe");
    EXPECT_EQ(p["downs"], 3) << "press, tap, and the first finger driving the mouse";
    // The lifts are the release at 0.3, the end of the tap at 0.4 and finger 0 leaving at 0.6.
    // Finger 1 lifts at 0.6 as well but adds nothing, because only the first finger drives the
    // mouse.
    EXPECT_EQ(p["ups"], 3);
    EXPECT_EQ(p["touchesSeen"], 2) << "two fingers down at once";
    EXPECT_EQ(fields(*counter, "Probe")["number"], 1);
    EXPECT_EQ(late["prefs"]["Coins"]["value"], 3);
    // The note was set at 0.7 and deleted at 0.8, so by 0.95 the key must be gone altogether, not
    // left with an empty value.
    EXPECT_FALSE(late["prefs"].contains("note"));
    bool loggedMissing = false;
    for (auto& l : late["log"]) loggedMissing |= l["text"].get<std::string>().find("Nobody") != std::string::npos;
    EXPECT_TRUE(loggedMissing) << "a bad script step is logged";

    // The preferences were committed to the data folder.
    PrefsStore reopened;
    // A second store object reads the file by itself, so the 3 below has to come from disk and not
    // from what the global store still holds in memory.
    ASSERT_TRUE(reopened.open((dir / "data" / "prefs.db").string()));
    EXPECT_EQ(reopened.getInt("Coins"), 3);
}

// The counts follow from the events: the mouse goes down and up in frame 1, and the finger begins
// and is canceled in frame 3. That makes two downs, but only one up, since the canceled touch adds
// none within these frames. The frame 2 key event is listed after those of frame 3, so a recording
// need not be sorted by frame.
TEST_F(Headless, ARecordingReplaysItsOwnFramesInputAndStartingPreferences) {
    // What a window session writes: its frames, raw input at given frames, the store at its start.
    std::ofstream(dir / "session.json") << R"({"seed": 99, "scene": "pointer",
        "prefs": {"Coins": {"type": "int", "value": 9}, "Name": {"type": "string", "value": "Ada"}},
        "frames": [0.0, 0.031, 0.017, 0.02],
        "events": [
          {"frame": 1, "mouseMove": [300, 120]},
          {"frame": 1, "mouseButton": {"button": 0, "down": true}},
          {"frame": 1, "mouseButton": {"button": 0, "down": false}},
          {"frame": 3, "finger": 0, "touch": {"phase": "began", "screen": [40, 40]}},
          {"frame": 3, "finger": 0, "touch": {"phase": "canceled", "screen": null}},
          {"frame": 2, "key": {"key": "Escape", "down": true}}
        ]})";
    PrefsStore stale;  // the replay starts from the recording's store, not from what the folder held
    // Nothing has created the data folder yet, so open has to make it as well as the file.
    ASSERT_TRUE(stale.open((dir / "data" / "prefs.db").string()));
    stale.setInt("Stale", 1);
    // Closed before the run, so that the runner opens the same file with no other store holding
    // it.
    stale.close();
    // Neither --scene nor --seconds is given: the scene name and the length of the run both have
    // to come from the recording.
    ASSERT_EQ(run({"--headless", "--assets", std::string(PW_TEST_FIXTURES) + "/assets", "--script",
                   (dir / "session.json").string(), "--dump", (dir / "out.json").string(), "--data-dir",
                   (dir / "data").string()}),
              0);
    auto out = read(dir / "out.json");
    EXPECT_EQ(out["frame"], 4) << "exactly the recorded frames";
    // The sum of the recorded frame times: 0 + 0.031 + 0.017 + 0.02 = 0.068 seconds.
    EXPECT_NEAR(out["realtime"].get<double>(), 0.068, 1e-6);
    EXPECT_EQ(out["scene"]["name"], "pointer");
    auto p = fields(*find(out["objects"], "Counter"), "PointerProbe");
    EXPECT_EQ(p["downs"], 2) << "the mouse's press, then the finger driving the mouse";
    EXPECT_EQ(p["ups"], 1) << "a press and release in one frame still count as both";
    EXPECT_EQ(p["touchesSeen"], 1);
    // The finger's position from frame 3 replaces the mouse's [300, 120] from frame 1, as the
    // later press wins.
    EXPECT_EQ(p["lastDown"], nlohmann::json::array({40.0, 40.0}));
    // The final dump is taken while the store is open: it holds the preferences.
    EXPECT_EQ(out["prefs"]["Coins"]["value"], 9);
    EXPECT_EQ(out["prefs"]["Name"]["value"], "Ada");
    EXPECT_FALSE(out["prefs"].contains("Stale"));
}

TEST_F(Headless, BadScriptsAreRefused) {
    // The large whole numbers are chosen for what a 32-bit wrap would make of them: 4294967299
    // would become 3, an ordinary preference value, and 4294967296 would become 0, a valid seed,
    // button and finger. Such a script would then be accepted without a word, so the range check
    // has to come before any narrowing.
    const std::vector<std::string> badScripts = {
        R"({"events": [{"t": 0.1, "frame": 2, "wait": true}]})",
        R"({"events": [{"frame": -1, "wait": true}]})",
        R"({"events": [{"frame": 1, "mouseButton": {"button": 9, "down": true}}]})",
        R"({"events": [{"frame": 1, "touch": {"phase": "began", "screen": [1, 1]}}]})",
        R"({"events": [{"frame": 1, "finger": 0, "touch": {"phase": "sideways", "screen": [1, 1]}}]})",
        R"({"events": [{"frame": 1, "key": {"key": "Hyper", "down": true}}]})",
        R"({"events": [{"frame": 1, "mouseMove": [1]}]})",
        R"({"frames": [0.02, -1], "events": []})",
        R"({"prefs": {"Coins": {"type": "int", "value": "three"}}, "events": []})",
        R"({"events": [{"t": 1, "tap": {"screen": [5]}}]})",
        R"({"events": [{"t": 1, "drag": {"from": {"world": [1, 1]}, "to": {"screen": "here"}}}]})",
        R"({"events": [{"t": 1e999, "wait": true}]})",
        // Whole numbers past their range are refused, not wrapped into it.
        R"({"prefs": {"Coins": {"type": "int", "value": 4294967299}}, "events": []})",
        R"({"seed": 4294967296, "events": []})",
        R"({"events": [{"frame": 1, "mouseButton": {"button": 4294967296, "down": true}}]})",
        R"({"events": [{"frame": 1, "finger": 4294967296, "touch": {"phase": "began", "screen": [1, 1]}}]})",
    };
    for (size_t i = 0; i < badScripts.size(); ++i) {
        std::ofstream(dir / ("bad" + std::to_string(i) + ".json")) << badScripts[i];
        // EXPECT and not ASSERT, so one script wrongly accepted does not hide the rest; the
        // script's text is printed to tell which it was.
        EXPECT_EQ(run({"--headless", "--assets", std::string(PW_TEST_FIXTURES) + "/assets", "--scene", "pointer",
                       "--script", (dir / ("bad" + std::to_string(i) + ".json")).string(), "--data-dir",
                       (dir / "d").string()}),
                  2)
            << badScripts[i];
        // SetUp runs once for the whole test, so the loop itself has to clear the engine for the
        // next run.
        Engine::get().reset();
    }
}

// Every bad command line ends with a message saying what is wrong and a non-zero status:
// never a crash, never a run that quietly does something else.
TEST_F(Headless, BadCommandLinesSayWhatIsWrong) {
    const std::string fixtures = std::string(PW_TEST_FIXTURES) + "/assets";
    const std::string data = (dir / "d").string();
    // The two scripts fail at different stages. The unknown action in bad.json is found while the
    // script is read, so nothing is played and the status is 2. In failing.json both steps are
    // well formed and fail only when played, because no object is called Nobody, so the status is
    // 1.
    std::ofstream(dir / "bad.json") << R"({"events": [{"t": 0.1, "explode": {}}]})";
    std::ofstream(dir / "failing.json") << R"({"events": [{"t": 0.1, "call": {"object": "Nobody", "method": "Add"}},
        {"t": 0.2, "call": {"object": "Nobody", "method": "Add"}}]})";
    // Three asset folders that exist but cannot be validated: one with nothing in it, one with a
    // scenes folder but no build.json, and one whose build.json lists no scenes.
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "nolist" / "scenes");
    fs::create_directories(dir / "noscenes");
    std::ofstream(dir / "noscenes" / "build.json") << R"({"scenes": []})";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // "inf" and "nan" do read as numbers, so they must be caught by the range check and get its
    // message, while "abc", "1.5x" and an empty value get the bad number message. The date
    // 2026-02-30 has the right shape but names no real day. Messages are matched as substrings, so
    // an entry may hold just the start of the text.
    const Case cases[] = {
        {{"--headless", "--seconds", "abc"}, 2, "bad number for --seconds: \"abc\""},
        {{"--headless", "--seconds", "1.5x"}, 2, "bad number for --seconds"},
        {{"--headless", "--seconds", ""}, 2, "bad number for --seconds"},
        {{"--headless", "--seconds", "inf"}, 2, "--seconds must be from 0 to 1000000"},
        {{"--headless", "--seconds", "nan"}, 2, "--seconds must be"},
        {{"--headless", "--frame-dt", "1e-300"}, 2, "--frame-dt must be from 0.0001 to 1 seconds"},
        {{"--headless", "--frame-dt", "nan"}, 2, "--frame-dt must be"},
        {{"--headless", "--frame-dt", "0"}, 2, "--frame-dt must be"},
        {{"--headless", "--dump-at", "1,nan"}, 2, "--dump-at times must be"},
        {{"--headless", "--dump-at", "-1"}, 2, "--dump-at times must be"},
        {{"--headless", "--dump-at", "1,,2"}, 2, "bad number for --dump-at"},
        {{"--screenshot", "x.png", "--screenshot-at", "inf"}, 2, "--screenshot-at must be"},
        {{"--headless", "--seed", "-1"}, 2, "bad number for --seed: \"-1\" (a whole number from 0 to 4294967295)"},
        {{"--headless", "--seed", "99999999999"}, 2, "bad number for --seed"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--headless", "--clock", "yesterday"}, 2, "--clock is a date and time like 2026-03-07T09:05:03"},
        {{"--headless", "--clock", "2026-02-30T10:00:00"}, 2, "--clock is a date and time like"},
        {{"--headless", "--clock", "2026-03-07T09:05:03Z"}, 2, "--clock is a date and time like"},
        {{"--clock", "2026-03-07T09:05:03"}, 2, "--clock is for headless runs"},
        {{"--headless", "--scene"}, 2, "--scene needs a value"},
        {{"--headless", "--record", (dir / "r.json").string()}, 2, "--record is for window sessions"},
        {{"--script", (dir / "bad.json").string()}, 2, "--script is for headless runs"},
        {{"--headless", "--assets", fixtures, "--scene", "nowhere", "--data-dir", data}, 2, "nowhere.json: cannot open"},
        {{"--headless", "--assets", fixtures, "--scene", "../../outside", "--data-dir", data}, 2,
         "not a name inside the scenes folder"},
        {{"--headless", "--assets", fixtures, "--scene", "pointer", "--script", (dir / "missing.json").string()}, 2,
         "missing.json: cannot open"},
        {{"--headless", "--assets", fixtures, "--scene", "pointer", "--script", (dir / "bad.json").string(),
          "--data-dir", data},
         2, "unknown action \"explode\""},
        {{"--headless", "--assets", fixtures, "--scene", "pointer", "--script", (dir / "failing.json").string(),
          "--seconds", "0.5", "--data-dir", data},
         1, "2 of 2 script events failed"},
        {{"--headless", "--assets", fixtures, "--scene", "pointer", "--seconds", "0.1", "--data-dir", data, "--dump",
          (dir / "no" / "such" / "out.json").string()},
         2, "cannot write"},
        {{"--validate", "--assets", (dir / "nowhere").string()}, 1, "no assets folder at"},
        {{"--validate", "--assets", (dir / "empty").string()}, 1, "no build list"},
        {{"--validate", "--assets", (dir / "nolist").string()}, 1, "no build list"},
        {{"--validate", "--assets", (dir / "noscenes").string()}, 1, "build list: no scenes"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        // Prints the whole command line with any failure below, as the cases share the same
        // assertions.
        SCOPED_TRACE(line);
        ::testing::internal::CaptureStderr();
        const int status = run(c.args);
        // Capturing has to end before the checks and before the next pass: GoogleTest allows one
        // stderr capture at a time, and text written meanwhile does not reach the terminal.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        Engine::get().reset();
    }
}

// What goes wrong in a headless run reaches stderr without --verbose: an unusable data folder
// (the run goes on with the settings in memory) and a damaged store moved aside.
TEST_F(Headless, ProblemsReachStderrAndAnUnusableDataFolderKeepsSettingsInMemory) {
    const std::string fixtures = std::string(PW_TEST_FIXTURES) + "/assets";
    std::ofstream(dir / "script.json") << R"({"events": [{"t": 0.05, "setPref": {"key": "Coins", "int": 4}}]})";
    std::ofstream(dir / "a_file") << "not a folder";
    // Two ways for the folder to be unusable: the path itself is a regular file, or its parent is
    // one, so that the folder cannot be created.
    for (const fs::path& data : {dir / "a_file", dir / "a_file" / "under"}) {
        SCOPED_TRACE(data.string());
        ::testing::internal::CaptureStderr();
        const int status = run({"--headless", "--assets", fixtures, "--scene", "pointer", "--script",
                                (dir / "script.json").string(), "--seconds", "0.2", "--data-dir", data.string(),
                                "--dump", (dir / "out.json").string()});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0);
        EXPECT_NE(err.find("kept in memory"), std::string::npos) << err;
        EXPECT_EQ(read(dir / "out.json")["prefs"]["Coins"]["value"], 4) << "the run played on with its settings in memory";
        Engine::get().reset();
    }
    fs::create_directories(dir / "damaged");
    // 4096 bytes of the letter x are no valid store. The run must still end with status 0, having
    // moved the file aside and said so.
    std::ofstream(dir / "damaged" / "prefs.db") << std::string(4096, 'x');
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--assets", fixtures, "--scene", "pointer", "--seconds", "0.1", "--data-dir",
                   (dir / "damaged").string()}),
              0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("moved to"), std::string::npos) << err;
}

TEST_F(Headless, ValidateChecksEveryAssetFile) {
    EXPECT_EQ(run({"--validate", "--assets", std::string(PW_TEST_FIXTURES) + "/assets"}), 0);
    fs::create_directories(dir / "a" / "scenes");
    // The scenes folder has to exist before the copy. The build list then names x, which has a
    // file with a bad field, and gone, which has no file at all.
    fs::copy(std::string(PW_TEST_FIXTURES) + "/bad/unknown_field.json", dir / "a" / "scenes" / "x.json");
    std::ofstream(dir / "a" / "build.json") << R"({"scenes": ["x", "gone"]})";
    EXPECT_EQ(run({"--validate", "--assets", (dir / "a").string()}), 1);
}

TEST_F(Headless, UnreadableNumbersAndDeepNestingAreErrorsNamingFileAndPath) {
    struct Case {
        const char* what;
        std::string text;
        std::string where;  // expected in the error
    };
    // The number 1e999 is past the largest double, about 1.8e308, and its error must give the
    // place as a path: the first object's layer. The second text nests 5000 arrays, far over the
    // limit of 256 named in the message.
    const Case cases[] = {
        {"a number too large for a double", R"({"objects": [{"name": "a", "layer": 1e999}]})", "/objects/0/layer"},
        {"nesting far deeper than a scene", std::string(5000, '[') + std::string(5000, ']'), "nested deeper than 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        nlohmann::json out;
        EXPECT_FALSE(parseJsonText(c.text, "scene.json", out, err));
        EXPECT_NE(err.find("scene.json: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
        // Playing it and validating it give the same error, with no crash.
        fs::create_directories(dir / "n" / "scenes");
        // Both cases write the same x.json; opening the stream truncates the file, so nothing of
        // the first case is left in the second.
        std::ofstream(dir / "n" / "scenes" / "x.json") << c.text;
        std::ofstream(dir / "n" / "build.json") << R"({"scenes": ["x"]})";
        // The same broken scene gives 1 when validated, as a problem found, and 2 when played, as
        // input refused.
        EXPECT_EQ(run({"--validate", "--assets", (dir / "n").string()}), 1);
        EXPECT_EQ(run({"--headless", "--assets", (dir / "n").string(), "--scene", "x", "--data-dir",
                       (dir / "d").string()}),
                  2);
        Engine::get().reset();
    }
}

// The microphone a script gives: a tone at a volume from 0 to 1; anything else is refused with the
// event's place named, before the run starts.
TEST(ScriptMicrophone, ToneAndVolumeOrAClearError) {
    // Both fields are required and zero volume is allowed, being the lower end of the range. The
    // last body is valid JSON but a string where an object is needed.
    const struct {
        const char* body;
        bool ok;
    } cases[] = {
        {R"({"tone": 220, "volume": 0.3})", true},
        {R"({"tone": 220, "volume": 0})", true},
        {R"({"tone": 220})", false},
        {R"({"tone": -1, "volume": 0.3})", false},
        {R"({"tone": 220, "volume": 1.5})", false},
        {R"("loud")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The nested braces build {"events": [{"t": 1.0, "microphone": ...}]}: a list of name and
        // value pairs becomes an object, and the extra pair of braces around the event makes the
        // array.
        const nlohmann::json script = {{"events", {{{"t", 1.0}, {"microphone", nlohmann::json::parse(c.body)}}}}};
        if (c.ok) {
            EXPECT_NO_THROW(pw::app::Script::parse(script));
        } else {
            try {
                pw::app::Script::parse(script);
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                // The refusal has to be a std::runtime_error; an exception of another kind passes
                // this handler and fails the test.
                EXPECT_NE(std::string(e.what()).find("\"microphone\" is"), std::string::npos) << e.what();
            }
        }
    }
}
