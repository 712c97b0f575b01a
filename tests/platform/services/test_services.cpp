// The simulated platform services: what is recorded (with frame and time), which links
// are opened, toasts and share notes on screen, and the settings they read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/Handheld.h"
#include "platform/services/ScreenOrientation.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Share.h"
#include "platform/services/Toast.h"
#include "platform/storage/AppData.h"
#include "platform/core/Registry.h"

using namespace pw;
namespace fs = std::filesystem;

namespace {

// Calls the simulated services and checks three traces of each call: its result, its entry in
// ServiceLog and the number of warnings in Log. Every test gets the shipped settings, an empty log
// and a temporary folder of its own. An engine reset empties the service record and puts state
// back to the loaded settings, so tests that loop over cases reset first to count from zero.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        ServiceSettings::load(kShipped);  // whatever assets folder an earlier test chose
        // Cleared last, so that nothing logged by the reset or the load is left in the log when
        // the test starts.
        Log::clear();
        dir_ = fs::temp_directory_path() / ("pw_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier run that was cut short may have left files here, so the folder is emptied
        // before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // A test may have loaded a file from its temporary folder, and a reset would keep bringing
        // those values back in later tests.
        ServiceSettings::load(kShipped);
    }
    const std::string kShipped = std::string(PW_ASSETS_DIR) + "/services.json";
    fs::path dir_;
};

}  // namespace

TEST_F(Services, OpenURLTakesOnlyWebAndStoreLinks) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The accepted links start with http, https (in either case) or market, followed by :// and a
    // non-empty host or path, with no space or control character. The entry built with a length of
    // 22 needs it: 20 characters, a zero byte and an x. Without the length the string would end at
    // the zero byte and become a valid link.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.kids%20game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"market://details?id=com.playworld.kids", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"tel:123", false},
        {"market:details?id=x", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf ~", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/$(reboot)", true},  // never reaches a shell, so harmless as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Engine::get().reset();
        int warnings = Log::count(LogLevel::Warning);
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
        // A refused link costs exactly one warning and is still recorded below, with opened set to
        // false.
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + (c.opened ? 0 : 1));
        auto calls = ServiceLog::calls("Application", "OpenURL");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args["url"], c.url);
        EXPECT_EQ(calls[0].args["opened"], c.opened);
        EXPECT_EQ(calls[0].args.value("browser", false), false) << "links stay on this machine by default";
    }
}

TEST_F(Services, CallsAreRecordedWithFrameAndTime) {
    // Three frames of 0.02 s put the first call at frame 3 and time 0.06; two more put the next at
    // frame 5.
    Engine::get().runFrames(3, 0.02);
    Handheld::Vibrate(70);
    Engine::get().runFrames(2, 0.02);
    Handheld::Vibrate();
    int warnings = Log::count(LogLevel::Warning);
    // Zero, negative and overlong durations are each refused with a warning and leave no entry in
    // the record.
    Handheld::Vibrate(0);
    Handheld::Vibrate(-5);
    Handheld::Vibrate(60000);
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 3);
    Application::Quit();
    Application::setTargetFrameRate(60);
    Application::setTargetFrameRate(0);
    Orientation::set(ScreenOrientation::Portrait);

    const auto& calls = ServiceLog::calls();
    // The five are two vibrations, the quit, the frame rate of 60 and the orientation. The three
    // refused vibrations and the frame rate of 0 add nothing, and the rate stays at 60.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].service, "Handheld");
    EXPECT_EQ(calls[0].op, "Vibrate");
    EXPECT_EQ(calls[0].args["ms"], 70);
    EXPECT_EQ(calls[0].frame, 3);
    EXPECT_NEAR(calls[0].time, 0.06, 1e-9);
    EXPECT_EQ(calls[1].frame, 5);
    EXPECT_FALSE(calls[1].args.contains("ms")) << "the device's own length";
    EXPECT_EQ(calls[2].op, "Quit");
    EXPECT_EQ(calls[3].args["fps"], 60);
    EXPECT_EQ(calls[4].service, "Screen");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Orientation::current(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Orientation::isLandscape());

    nlohmann::json j = ServiceLog::toJson();
    ASSERT_EQ(j["calls"].size(), 5u);
    EXPECT_EQ(j["calls"][0]["service"], "Handheld");
    EXPECT_EQ(j["calls"][0]["args"]["ms"], 70);
    EXPECT_EQ(j["calls"][0]["frame"], 3);

    Engine::get().reset();
    EXPECT_TRUE(ServiceLog::calls().empty());
    EXPECT_FALSE(Application::quitRequested());
    // -1 is what the frame rate reads when nothing has been set since the reset.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Orientation::current(), ScreenOrientation::LandscapeLeft) << "back to the setting";
}

TEST_F(Services, ToastsAndShareNotesShowForAWhile) {
    struct Case {
        const char* what;
        std::function<void()> show;
        std::function<std::string()> current;
        std::string text;
        // 100 frames are 2 s, 175 are 3.5 s and 150 are 3 s.
        int framesShown;  // of 0.02 s
    };
    fs::path picture = dir_ / "shot.png";
    // The temporary stream closes at the end of the statement, so the picture is on disk before it
    // is shared.
    std::ofstream(picture) << "png";
    const Case cases[] = {
        {"short toast", [] { Toast::Show("Saved!"); }, Toast::current, "Saved!", 100},
        {"long toast", [] { Toast::Show("Hold on", true); }, Toast::current, "Hold on", 175},
        {"shared text", [] { Share::Text("Look at my town"); }, Share::current, "Share: Look at my town", 150},
        {"shared picture", [&] { Share::Image("My room", picture.string()); }, Share::current,
         "Share: My room [" + picture.string() + "]", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::get().reset();
        Engine::get().runFrames(1, 0.02);
        c.show();
        EXPECT_EQ(c.current(), c.text);
        // The note is checked one frame before its time is up and again one frame after it. For
        // the short toast that is 99 frames (1.98 s) and 101 frames (2.02 s), so rounding at
        // exactly 2 s cannot decide the result.
        Engine::get().runFrames(c.framesShown - 1, 0.02);
        EXPECT_EQ(c.current(), c.text);
        Time::setTimeScale(0);  // a paused game still counts the note's time
        Engine::get().runFrames(2, 0.02);
        EXPECT_EQ(c.current(), "");
    }
    Engine::get().reset();
    int warnings = Log::count(LogLevel::Warning);
    // A missing picture is still recorded, with exists set to false, and adds one warning.
    Share::Image("Gone", (dir_ / "nothing.png").string());
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1);
    auto calls = ServiceLog::calls("Share", "Image");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args["exists"], false);
    Toast::Show("a");
    Toast::Show("b");
    // A second toast does not replace the first while that one is showing; both are given, oldest
    // first, one to a line.
    EXPECT_EQ(Toast::current(), "a\nb");
    EXPECT_EQ(ServiceLog::count("Toast", "Show"), 2);
}

TEST_F(Services, SettingsComeFromTheFileAndTests) {
    fs::path file = dir_ / "services.json";
    std::ofstream(file) << R"({"packageId": "com.example.town", "platform": "Android", "reachability": 1,
                              "orientation": "Portrait", "version": "2.3"})";
    ASSERT_TRUE(ServiceSettings::load(file.string()));
    EXPECT_EQ(Application::identifier(), "com.example.town");
    EXPECT_EQ(Application::version(), "2.3");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Orientation::current(), ScreenOrientation::Portrait);

    // Edits made through get() act at once but only in memory, which is why the reset further down
    // undoes them.
    ServiceSettings::get().reachability = 0;
    ServiceSettings::get().platform = "LinuxEditor";
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::isEditor());
    auto checks = ServiceLog::calls("Application", "internetReachability");
    // Asking for the reachability is itself a recorded call, so the two questions above left two
    // entries, each with its answer.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[1].args["result"], 0);

    Engine::get().reset();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork)
        << "a reset puts the file's values back";

    struct Bad {
        const char* text;
        int warnings;
        int reachability;
    };
    // A file that cannot be read as a JSON object leaves the 1 loaded earlier. A readable one
    // starts again from the defaults, so a value of the wrong type or out of range ends as 2 and
    // not as 1.
    const Bad bad[] = {
        {"not json", 1, 1},  // an unreadable file changes nothing
        {"[1, 2]", 1, 1},
        {R"({"reachability": "lots", "packageId": "com.ok"})", 1, 2},
        {R"({"reachability": 7})", 1, 2},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        std::ofstream(file) << b.text;
        int warnings = Log::count(LogLevel::Warning);
        ServiceSettings::load(file.string());
        EXPECT_EQ(Log::count(LogLevel::Warning), warnings + b.warnings);
        EXPECT_EQ(ServiceSettings::get().reachability, b.reachability);
    }
    // The last file names no package, so the default is back; com.ok from the file before it does
    // not carry over.
    EXPECT_EQ(Application::identifier(), "com.playworld.kids");
    int warnings = Log::count(LogLevel::Warning);
    EXPECT_FALSE(ServiceSettings::load((dir_ / "missing.json").string()));
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings + 1);
}
