// The game in a real window, played with the mouse as a person would: Xvfb with a window manager,
// xdotool pressing, moving and releasing the button at what is drawn, and the window manager's close
// button ending the game. The session's recording, replayed headless, must end in the same world.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "Runner.h"
#include "support/DumpQuery.h"
#include "Script.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Registry.h"

using namespace pw;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// A child process; killed with its group when the handle goes.
struct Child {
    pid_t pid = -1;
    ~Child() { stop(); }
    // Asked to end first, so that an X server takes its socket with it; killed if it does not.
    void stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        if (waitExit(3000ms) == -1 && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    // The exit status, or -1 when it has not ended within `wait`.
    int waitExit(std::chrono::milliseconds wait) {
        auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            int st = 0;
            if (::waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
};

// Starts argv with output to `log`; `keepFd` stays open in the child (Xvfb's -displayfd).
pid_t spawn(const std::vector<std::string>& argv, const std::string& log, int keepFd = -1,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (auto& [k, v] : env) v.empty() ? ::unsetenv(k.c_str()) : ::setenv(k.c_str(), v.c_str(), 1);
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
        ::dup2(fileno(out), 1);
        ::dup2(fileno(out), 2);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Screen points (bottom-left origin, the game's 1280 x 720) of named objects in a shipped scene,
// found headless in this process, after the script's events (things that slide out, panels that open).
std::map<std::string, Vec2> pointsIn(const std::string& scene, const std::vector<std::string>& names, const fs::path& data,
                                     const json& script = json{{"events", json::array()}}) {
    Engine::get().reset();
    PlatformOptions po;
    po.assetsDir = PW_ASSETS_DIR;
    po.dataDir = data.string();
    initPlatform(po);
    std::map<std::string, Vec2> out;
    if (Engine::get().scenes().loadNow(scene).ok) {
        app::Script events = app::Script::parse(script);
        double now = 0;
        for (int frame = 0; frame < 2 || !events.finished(); ++frame, now += 0.02) {
            events.apply(now);
            Engine::get().runFrames(1, 0.02);
        }
        Engine::get().runFrames(50, 0.02);  // what the last event started has come to rest
        for (auto& n : names) out[n] = app::resolvePoint(json{{"object", n}});
    }
    shutdownPlatform();
    Engine::get().reset();
    return out;
}

class Window : public ::testing::Test {
protected:
    fs::path dir;
    Child xvfb, wm, game;
    std::string display;
    std::string windowId;
    int winW = 1280, winH = 720;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("pw_window_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string missing =
            shell("for t in Xvfb xdotool openbox xwininfo; do command -v $t >/dev/null || echo $t; done");
        ASSERT_EQ(missing, "") << "missing for the window tests (scripts/deps.sh installs them)";
        // Xvfb picks a free display itself and writes its number to the pipe (its log names each busy
        // display it passed on the way). One that gives up is started again.
        const std::string log = (dir / "xvfb.log").string();
        std::string number;
        for (int attempt = 0; attempt < 5 && number.empty(); ++attempt) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            xvfb.pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten",
                              "tcp"},
                             log, fds[1]);
            ::close(fds[1]);
            // The number comes as one line; a read may return only part of it.
            char c = 0;
            while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
            ::close(fds[0]);
            if (::waitpid(xvfb.pid, nullptr, WNOHANG) == xvfb.pid) {
                xvfb.pid = -1;
                number.clear();
            }
        }
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << shell("cat '" + log + "'");
        display = ":" + number;
        ::setenv("DISPLAY", display.c_str(), 1);
        ASSERT_TRUE(serverAnswers()) << "no X server on " << display << ": " << shell("cat '" + log + "'");
        wm.pid = spawn({"openbox", "--sm-disable"}, (dir / "wm.log").string());
        std::this_thread::sleep_for(500ms);
    }
    void TearDown() override {
        game.stop();
        wm.stop();
        xvfb.stop();
        ::unsetenv("DISPLAY");
        fs::remove_all(dir);
    }

    // A loaded machine may take a moment to let clients in.
    bool serverAnswers() const {
        for (int i = 0; i < 100; ++i) {
            if (std::system("xdotool getmouselocation >/dev/null 2>&1") == 0) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    static std::string bin() {
        if (const char* b = std::getenv("PLAYWORLD_BIN")) return b;  // to try another build against this test
        return PW_PLAYWORLD_BIN;
    }
    void startGame(const std::string& scene, const std::vector<std::string>& extra) {
        std::vector<std::string> argv = {bin(), "--assets", PW_ASSETS_DIR, "--scene", scene, "--data-dir",
                                         (dir / "data").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // The test process runs SDL's dummy video driver; the game gets the real display. Under the
        // sanitizers the display libraries SDL loads and unloads report leaks of their own at exit,
        // so leak checking is off for the window session only (every headless run keeps it).
        game.pid = spawn(argv, (dir / "game.log").string(), -1,
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
        windowId.clear();
        // Polled rather than waited for with --sync: a window that goes away during the search (a
        // busy window manager's) makes one search fail with an X error.
        for (int i = 0; i < 450 && windowId.empty(); ++i) {
            windowId = shell("xdotool search --onlyvisible --name '^playworld$' 2>/dev/null | head -1");
            if (windowId.empty()) std::this_thread::sleep_for(200ms);
        }
        ASSERT_FALSE(windowId.empty()) << "no game window on " << display << " (X server answers: " << serverAnswers()
                                       << "); game log:\n" << shell("cat '" + (dir / "game.log").string() + "'")
                                       << "\nX server log:\n" << shell("cat '" + (dir / "xvfb.log").string() + "'");
        std::this_thread::sleep_for(500ms);
    }
    void resize(int w, int h) {
        shell("xdotool windowsize " + windowId + " " + std::to_string(w) + " " + std::to_string(h));
        std::this_thread::sleep_for(700ms);
        winW = w;
        winH = h;
    }
    // Window pixels of a game point: the picture keeps its shape, letterboxed in the window.
    std::pair<int, int> toWindow(Vec2 p) const {
        const double s = std::min(winW / 1280.0, winH / 720.0);
        const double ox = (winW - 1280.0 * s) / 2, oy = (winH - 720.0 * s) / 2;
        return {int(std::lround(ox + static_cast<double>(p.x) * s)), int(std::lround(oy + (720.0 - static_cast<double>(p.y)) * s))};
    }
    void xdo(const std::string& args) { shell("xdotool " + args); }
    void moveTo(Vec2 p) {
        auto [x, y] = toWindow(p);
        xdo("mousemove --window " + windowId + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void click(Vec2 p) {
        moveTo(p);
        std::this_thread::sleep_for(100ms);
        xdo("click 1");
    }
    void drag(Vec2 from, Vec2 to, std::chrono::milliseconds holdAtEnd) {
        moveTo(from);
        std::this_thread::sleep_for(100ms);
        xdo("mousedown 1");
        std::this_thread::sleep_for(150ms);
        for (int i = 1; i <= 10; ++i) {
            moveTo(Vec2::Lerp(from, to, float(i) / 10.0f));
            std::this_thread::sleep_for(40ms);
        }
        std::this_thread::sleep_for(holdAtEnd);
        xdo("mouseup 1");
    }
    // The window manager's close button, at the right end of the frame's title bar.
    void pressCloseButton() {
        const std::string parent = shell("xwininfo -tree -id " + windowId + " | sed -n 's/.*Parent window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
        const std::string geo = shell("xwininfo -id " + parent + " | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} END{print x, y, w}'");
        int fx = 0, fy = 0, fw = 0;
        ASSERT_EQ(std::sscanf(geo.c_str(), "%d %d %d", &fx, &fy, &fw), 3) << geo;
        xdo("mousemove " + std::to_string(fx + fw - 12) + " " + std::to_string(fy + 10) + " click 1");
    }
    std::string gameLog() const { return shell("tail -20 '" + (dir / "game.log").string() + "'"); }
    // A house room's drawings are made (slowly under the sanitizers and on a busy machine) before its
    // first frame, in which its stars say the star bar is missing (it lives on the splash); then the
    // fader lets touches through.
    void waitForRoom() {
        const std::string up = "grep -q 'no object named \"star_bar\"' '" + (dir / "game.log").string() + "' 2>/dev/null && echo up";
        for (int i = 0; i < 600 && shell(up) != "up"; ++i) std::this_thread::sleep_for(100ms);
        std::this_thread::sleep_for(2s);
    }
};

}  // namespace

TEST_F(Window, APersonPlaysTheHouseWithTheMouseAndTheReplayEndsInTheSameWorld) {
    auto menu = pointsIn("Main Menu", {"HouseBtn"}, dir / "probe");
    auto loading = pointsIn("Loading", {"Loading"}, dir / "probe");
    auto hall = pointsIn("hall way", {"Apple", "boy_face"}, dir / "probe");
    ASSERT_EQ(menu.size() + loading.size() + hall.size(), 4u) << "the shipped scenes lost an object";

    {
        // A grown-up has already closed the consent panel and accepted the policy, which would
        // otherwise cover the menu.
        std::filesystem::create_directories(dir / "data");
        PrefsStore start;
        ASSERT_TRUE(start.open((dir / "data" / "prefs.db").string()));
        start.setInt("privacy", 1);
        start.setInt("PrivacyPolicy", 1);
        start.close();
    }
    startGame("Main Menu", {"--record", (dir / "session.json").string(), "--dump", (dir / "window.json").string()});
    // Another shape than the game's: clicks must still land on what is drawn under them.
    resize(1000, 700);
    click(menu["HouseBtn"]);
    std::this_thread::sleep_for(10s);  // the loading screen fills its bar, then offers the tap
    click(loading["Loading"]);
    waitForRoom();
    drag(hall["Apple"], hall["boy_face"], 3500ms);  // held at the mouth until it is eaten
    std::this_thread::sleep_for(1s);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["scene"]["name"], "hall way") << "the clicks reached the menu and the loading screen";
    EXPECT_FALSE(dumpq::findObject(win["objects"], "Apple")) << "the apple dragged to the boy's mouth was eaten";
    EXPECT_EQ(win["faults"], 0);
    // What the window session stored is on disk, as the dump saw it.
    ASSERT_FALSE(win["prefs"].empty());
    PrefsStore disk;
    ASSERT_TRUE(disk.open((dir / "data" / "prefs.db").string()));
    EXPECT_EQ(disk.toJson(), win["prefs"]);
    disk.close();

    // The recording replayed headless, in a fresh data folder, ends in the same world.
    const json rec = readJson(dir / "session.json");
    ASSERT_FALSE(rec["frames"].empty());
    // In its own process like the window session, so object ids count from the same start.
    auto runHeadless = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {bin(), "--headless", "--assets", PW_ASSETS_DIR, "--script",
                                         (dir / "session.json").string(), "--data-dir", (dir / "replay").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        Child replay;
        replay.pid = spawn(args, (dir / "replay.log").string());
        return replay.waitExit(60s);
    };
    ASSERT_EQ(runHeadless({"--dump", (dir / "replay.json").string()}), 0);
    json rep = readJson(dir / "replay.json");
    json winAudio = win["audio"];
    winAudio.erase("device");  // the window plays through a real device, the replay through none
    rep["audio"].erase("device");
    EXPECT_EQ(rep["audio"], winAudio);
    auto gameLines = [](const json& log) {  // the device's own lines aside
        json out = json::array();
        for (const json& l : log)
            if (l["text"].get<std::string>().rfind("audio: ", 0) != 0) out.push_back(l);
        return out;
    };
    EXPECT_EQ(gameLines(rep["log"]), gameLines(win["log"]));
    for (const char* section : {"frame", "realtime", "time", "scene", "objects", "kept", "prefs", "services"})
        EXPECT_EQ(rep[section], win[section]) << section;

    // The first press was the house button: a second later the house's loading screen is up.
    double pressAt = -1, t = 0;
    size_t frame = 0;
    for (const json& e : rec["events"])
        if (e.contains("mouseButton") && e["mouseButton"]["down"] == true) {
            for (; frame < e["frame"].get<size_t>(); ++frame) t += rec["frames"][frame].get<double>();
            pressAt = t;
            break;
        }
    ASSERT_GE(pressAt, 0) << "the recording holds the presses";
    fs::remove_all(dir / "replay");
    ASSERT_EQ(runHeadless({"--dump", (dir / "early.json").string(), "--dump-at", std::to_string(pressAt + 1.0)}), 0);
    EXPECT_EQ(readJson(dir / "early.json")["dumps"][0]["scene"]["name"], "Loading");
}

TEST_F(Window, TheMouseTakesACopyOfTheGirlFromTheCharacterBarIntoTheRoom) {
    const fs::path probe = dir / "probe";
    auto closed = pointsIn("hall way", {"CharacterButton", "Chair"}, probe);
    auto open = pointsIn("hall way", {"GirlsButton", "girl1"}, probe,
                         json::parse(R"({"events": [{"t": 1.0, "tap": {"object": "CharacterButton"}},
                                                    {"t": 2.6, "tap": {"object": "GirlsButton"}}]})"));
    ASSERT_EQ(closed.size() + open.size(), 4u) << "the shipped hall way lost the character bar";

    startGame("hall way", {"--dump", (dir / "window.json").string()});
    waitForRoom();
    click(closed["CharacterButton"]);
    std::this_thread::sleep_for(3s);  // the category buttons slide out one after another
    click(open["GirlsButton"]);
    std::this_thread::sleep_for(1500ms);
    // Into the room between the chair and the boy.
    drag(open["girl1"], {closed["Chair"].x + 110.0f, closed["Chair"].y}, 300ms);
    std::this_thread::sleep_for(1s);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    std::vector<std::string> paths;
    std::function<void(const json&)> collect = [&](const json& objects) {
        for (const json& o : objects) {
            if (o["name"] == "girl1") paths.push_back(o["path"]);
            if (o.contains("children")) collect(o["children"]);
        }
    };
    collect(win["objects"]);
    ASSERT_EQ(paths.size(), 2u) << "the icon and one copy";
    const size_t inPanel = std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return p.find("GirlsPanel") != std::string::npos; });
    EXPECT_EQ(inPanel, 1u) << "the icon stays in its panel and the copy is in the room: " << paths[0] << ", " << paths[1];
}

TEST_F(Window, TheMouseOpensTheFrontDoorAndPicksAFlowerFromTheWindowSill) {
    auto hall = pointsIn("hall way", {"DoorClosed", "flower", "Bed"}, dir / "probe");
    ASSERT_EQ(hall.size(), 3u) << "the shipped hall way lost its door or its flower pot";

    startGame("hall way", {"--dump", (dir / "window.json").string()});
    waitForRoom();
    click(hall["DoorClosed"]);
    std::this_thread::sleep_for(800ms);
    // A press on the pot hands a flower to the mouse; it is carried down in front of the bed.
    drag(hall["flower"], {hall["Bed"].x - 150.0f, hall["Bed"].y + 40.0f}, 300ms);
    std::this_thread::sleep_for(1500ms);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    const json* closed = dumpq::findObject(win["objects"], "DoorClosed");
    const json* inside = dumpq::findObject(win["objects"], "DoorInside");
    ASSERT_TRUE(closed && inside);
    EXPECT_FALSE((*closed)["activeSelf"]) << "the click opened the door";
    EXPECT_TRUE((*inside)["activeSelf"]) << "the garden shows through it";
    std::vector<const json*> flowers;
    std::function<void(const json&)> collect = [&](const json& objects) {
        for (const json& o : objects) {
            if (o["name"] == "flower") flowers.push_back(&o);
            if (o.contains("children")) collect(o["children"]);
        }
    };
    collect(win["objects"]);
    ASSERT_EQ(flowers.size(), 2u) << "the pot and one picked flower";
    EXPECT_EQ((*flowers[0])["tag"], "special") << "the pot stays on the sill";
    EXPECT_EQ((*flowers[1])["tag"], "cone");
    EXPECT_NE((*flowers[1])["path"].get<std::string>().find("/Items/"), std::string::npos) << (*flowers[1])["path"];
    EXPECT_LT((*flowers[1])["position"][1].get<float>(), -1.5f) << "carried down to the floor";
}

TEST_F(Window, TheMouseDrawsOnTheBoardAndTheRoomWaitsBehindIt) {
    auto room = pointsIn("play room", {"DrawingBoard", "Boy"}, dir / "probe");
    auto open = pointsIn("play room", {"BigBoard", "DrawingClose"}, dir / "probe",
                         json::parse(R"({"events": [{"t": 1.0, "tap": {"object": "DrawingBoard"}}]})"));
    ASSERT_EQ(room.size() + open.size(), 4u) << "the shipped play room lost its drawing board";

    startGame("play room", {"--dump", (dir / "window.json").string()});
    waitForRoom();
    click(room["DrawingBoard"]);
    std::this_thread::sleep_for(800ms);
    // A zigzag across the board, the second stroke starting where the boy stands behind it.
    const Vec2 c = open["BigBoard"];
    drag(c + Vec2{-250, 100}, c + Vec2{-120, -120}, 0ms);
    drag(room["Boy"], c + Vec2{60, 120}, 0ms);
    std::this_thread::sleep_for(500ms);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    const json* crayon = dumpq::findObject(win["objects"], "Crayon");
    ASSERT_TRUE(crayon);
    EXPECT_TRUE((*crayon)["activeSelf"]) << "the board is still open";
    json line;
    for (const json& comp : (*crayon)["components"])
        if (comp["type"] == "LineRenderer") line = comp["fields"];
    ASSERT_TRUE(line.is_object());
    // Thinned on each release, a zigzag keeps its corners and only a few points.
    const size_t points = line["positions"].size();
    EXPECT_GE(points, 3u);
    EXPECT_LE(points, 12u);
    // The boy behind the board was not picked up by the stroke: he stands where he stood.
    const json* boy = dumpq::findObject(win["objects"], "Boy");
    ASSERT_TRUE(boy);
    EXPECT_NEAR((*boy)["position"][0].get<float>(), 165.0f / 72.0f, 0.05f);
}

TEST_F(Window, TheMouseBakesTheChickenInTheKitchenOven) {
    auto kitchen = pointsIn("kitchen", {"oven_door_close", "Chicken", "OvenLight"}, dir / "probe");
    ASSERT_EQ(kitchen.size(), 3u) << "the shipped kitchen lost its oven or its chicken";

    startGame("kitchen", {"--dump", (dir / "window.json").string()});
    waitForRoom();
    click(kitchen["oven_door_close"]);
    std::this_thread::sleep_for(800ms);
    // The raw chicken is carried into the open oven and let go there; it bakes for five seconds.
    drag(kitchen["Chicken"], kitchen["OvenLight"], 300ms);
    std::this_thread::sleep_for(7s);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    const json* chicken = dumpq::findObject(win["objects"], "Chicken");
    ASSERT_TRUE(chicken);
    EXPECT_EQ((*chicken)["tag"], "CanEat") << "baked and ready to eat";
    EXPECT_FLOAT_EQ((*chicken)["localPosition"][0].get<float>(), 437.0f) << "out on the oven's top";
    EXPECT_EQ(win["prefs"]["IsFirstTimeClicked"]["value"], 1) << "the food hint has been shown";
}

TEST_F(Window, TheMouseSpoonsSandFromTheHeapIntoTheBeachBucket) {
    auto beach = pointsIn("beach", {"Spoon", "Sand", "Bucket"}, dir / "probe");
    ASSERT_EQ(beach.size(), 3u) << "the shipped beach lost its spoon, heap or bucket";

    startGame("beach", {"--dump", (dir / "window.json").string()});
    waitForRoom();
    // The spoon is held all the way: into the heap, where it fills, and on over the bucket.
    moveTo(beach["Spoon"]);
    std::this_thread::sleep_for(100ms);
    xdo("mousedown 1");
    std::this_thread::sleep_for(150ms);
    for (const auto& [from, to] : {std::pair{beach["Spoon"], beach["Sand"]}, std::pair{beach["Sand"], beach["Bucket"]}}) {
        for (int i = 1; i <= 10; ++i) {
            moveTo(Vec2::Lerp(from, to, float(i) / 10.0f));
            std::this_thread::sleep_for(40ms);
        }
        std::this_thread::sleep_for(300ms);
    }
    xdo("mouseup 1");
    std::this_thread::sleep_for(1s);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    const json* sand = dumpq::findObject(win["objects"], "BucketSand");
    ASSERT_TRUE(sand);
    EXPECT_FLOAT_EQ((*sand)["localPosition"][1].get<float>(), -55.5f) << "one spoonful in the bucket";
    const json* spoonSand = dumpq::findObject(win["objects"], "SpoonSand");
    ASSERT_TRUE(spoonSand);
    bool full = true;
    for (const json& c : (*spoonSand)["components"])
        if (c["type"] == "Image") full = c["enabled"];
    EXPECT_FALSE(full) << "the spoon was emptied into it";
}

TEST_F(Window, TheMouseSetsTheLabBowlOnTheBlueColumnAndFillsItBlue) {
    const fs::path probe = dir / "probe";
    auto corridor = pointsIn("school", {"Btn_mountain"}, probe);
    auto lab = pointsIn("school", {"Vessel", "col_blue", "Knob_blue"}, probe,
                        json::parse(R"({"events": [{"t": 1.0, "tap": {"object": "Btn_mountain"}}]})"));
    ASSERT_EQ(corridor.size() + lab.size(), 4u) << "the shipped school lost its lab, its bowl or its columns";

    startGame("school", {"--dump", (dir / "window.json").string()});
    // Started straight in the school, its registry misses the menu's achievement button on its first frame.
    const std::string up = "grep -q 'no object named \"AB\"' '" + (dir / "game.log").string() + "' 2>/dev/null && echo up";
    for (int i = 0; i < 600 && shell(up) != "up"; ++i) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(2s);
    click(corridor["Btn_mountain"]);
    std::this_thread::sleep_for(1500ms);
    // The bowl is carried above the blue column and let go; it drops onto the column.
    drag(lab["Vessel"], {lab["col_blue"].x, lab["col_blue"].y + 180.0f}, 300ms);
    std::this_thread::sleep_for(1500ms);
    click(lab["Knob_blue"]);
    std::this_thread::sleep_for(2s);
    pressCloseButton();
    ASSERT_EQ(game.waitExit(15s), 0) << "the close button ends the game cleanly\n" << gameLog();

    const json win = readJson(dir / "window.json");
    EXPECT_EQ(win["faults"], 0);
    const json* bowl = dumpq::findObject(win["objects"], "bowl");
    ASSERT_TRUE(bowl);
    EXPECT_NEAR((*bowl)["localPosition"][0].get<float>(), -560.0f, 0.01f) << "snapped to the blue column";
    const json* column = dumpq::findObject(win["objects"], "col_blue");
    ASSERT_TRUE(column);
    bool blueChecked = false;
    for (const json& c : (*column)["components"])
        if (c["type"] == "chemical_filling") blueChecked = c["fields"]["bluechk"];
    EXPECT_TRUE(blueChecked);
    const json* blue = dumpq::findObject(win["objects"], "Blue");
    ASSERT_TRUE(blue);
    float level = 0.0f;
    for (const json& c : (*blue)["components"])
        if (c["type"] == "Image") level = c["fields"]["fillAmount"];
    EXPECT_FLOAT_EQ(level, 1.0f) << "poured blue";
}
