// The other simulated services: ping, remote settings, analytics, the social service, local
// notifications, the app's focus callbacks, and the service settings that script them
// (from the file, and changed at a time by a script).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runner.h"
#include "Script.h"
#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/Analytics2.h"
#include "platform/services/Application.h"
#include "platform/services/FirstAdNetwork.h"
#include "platform/services/Notifications.h"
#include "platform/services/Ping.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Social.h"
#include "platform/storage/PlayerPrefs.h"

using namespace pw;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the simulated services on the engine clock and checks when they answer, what they record
// and how settings steer them. Settings arrive by three routes: a loaded file, JSON applied on top
// of the current values, and script events that fire at a given time. The last test sends the file
// and the script through the real command line. Probe components append their callbacks to this
// list, which lets a test compare the order across objects; it is global, so SetUp empties it.
std::vector<std::string> g_calls;

// The focus and pause methods override nothing in Component. They are registered by name below,
// and that is how they can be found.
struct FocusProbe : Component {
    void OnApplicationFocus(bool focused) { g_calls.push_back(name() + (focused ? " focus" : " unfocus")); }
    void OnApplicationPause(bool paused) { g_calls.push_back(name() + (paused ? " pause" : " resume")); }
    void Update() override {
        // Reacts to the release of the key, so a scripted press adds nothing until the matching
        // release event.
        if (Input::GetKeyUp(KeyCode::Escape)) g_calls.push_back(name() + " back");
    }
};

}  // namespace

PW_REGISTER(FocusProbe) {
    t.method("OnApplicationFocus", &FocusProbe::OnApplicationFocus).method("OnApplicationPause", &FocusProbe::OnApplicationPause);
}

namespace {

class SimServices : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        ServiceSettings::load(kShipped);
        Log::clear();
        g_calls.clear();
        dir_ = fs::temp_directory_path() / ("pw_sims_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // Loaded before the reset, because a reset puts back the values of the file loaded last.
        ServiceSettings::load(kShipped);
        Engine::get().reset();
    }
    static void run(double seconds) {
        // Steps whole frames of 0.02 s up to the target; the small margin stops rounding from
        // adding one more.
        const double end = Engine::get().unscaledTime() + seconds;
        while (Engine::get().unscaledTime() + 1e-9 < end) Engine::get().runFrame(0.02);
    }
    const std::string kShipped = std::string(PW_ASSETS_DIR) + "/services.json";
    fs::path dir_;
};

}  // namespace

TEST_F(SimServices, PingsAnswerAfterTheirDelayOrNever) {
    // An entry under addresses overrides the section's own answer for that address only. A number
    // of seconds is the delay, and null means the answer never comes.
    ASSERT_TRUE(ServiceSettings::apply(json::parse(R"({"ping": {"seconds": 0, "ms": 119, "addresses": {
        "10.0.0.1": {"ms": 120, "seconds": 0.3}, "10.0.0.2": {"seconds": null}}}})"), "test"));
    struct Case {
        const char* address;
        bool doneAtOnce, doneAt02, doneAt5;
        int ms;
    };
    const Case cases[] = {
        {"8.8.8.8", true, true, true, 119},      // any other address: the section's own answer
        {"10.0.0.1", false, false, true, 120},
        {"10.0.0.2", false, false, false, -1},   // never answers
    };
    // Building a Ping starts it, so all of them, including the extra one below, count from the
    // same moment.
    std::vector<Ping> pings;
    for (const Case& c : cases) pings.emplace_back(c.address);
    Ping second("8.8.8.8");  // a second ping at once is answered on its own
    for (size_t i = 0; i < pings.size(); ++i) {
        SCOPED_TRACE(cases[i].address);
        EXPECT_EQ(pings[i].isDone(), cases[i].doneAtOnce);
        // A ping that is still waiting reports -1 as its time, even when its settings already name
        // one.
        EXPECT_EQ(pings[i].time(), cases[i].doneAtOnce ? cases[i].ms : -1) << "no time before the answer";
    }
    run(0.2);
    for (size_t i = 0; i < pings.size(); ++i) EXPECT_EQ(pings[i].isDone(), cases[i].doneAt02) << cases[i].address;
    // 0.2 + 4.8 makes the 5 seconds of the last column; the ping with a delay of 0.3 s has
    // answered in between.
    run(4.8);
    for (size_t i = 0; i < pings.size(); ++i) {
        SCOPED_TRACE(cases[i].address);
        EXPECT_EQ(pings[i].isDone(), cases[i].doneAt5);
        EXPECT_EQ(pings[i].time(), cases[i].doneAt5 ? cases[i].ms : -1);
    }
    EXPECT_TRUE(second.isDone());
    // Three from the table and the extra one: a repeated address is started and recorded again,
    // not shared.
    EXPECT_EQ(ServiceLog::count("Ping", "Start"), 4);
}

TEST_F(SimServices, RemoteSettingsAnalyticsAndSocial) {
    // Everything here stays hidden behind the caller's defaults until the one-second fetch is
    // done. banner_type is the text "1" on purpose: it is not converted, so GetInt gives the
    // default of 2.
    ASSERT_TRUE(ServiceSettings::apply(json::parse(R"({"remoteSettings": {"fetchSeconds": 1,
        "values": {"showAds": true, "updateCounter": 3, "admobBanner": "unit-7", "banner_type": "1"}}})"), "test"));
    EXPECT_FALSE(RemoteSettings::GetBool("showAds")) << "defaults until the fetch answers";
    EXPECT_EQ(RemoteSettings::GetInt("updateCounter", 9), 9);
    run(1.0);
    EXPECT_TRUE(RemoteSettings::fetched());
    EXPECT_TRUE(RemoteSettings::GetBool("showAds"));
    EXPECT_EQ(RemoteSettings::GetInt("updateCounter"), 3);
    EXPECT_EQ(RemoteSettings::GetString("admobBanner"), "unit-7");
    EXPECT_EQ(RemoteSettings::GetInt("banner_type", 2), 2) << "a value of another type gives the default";
    EXPECT_EQ(RemoteSettings::GetString("missing", "x"), "x");
    EXPECT_FALSE(RemoteSettings::HasKey("missing"));

    Analytics::CustomEvent("Self Retention", {{"AssignAdIds", "1.5"}});
    auto events = ServiceLog::calls("Analytics", "CustomEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args["parameters"]["AssignAdIds"], "1.5");

    struct Dep {
        const char* status;
        bool throws;
        std::vector<DependencyStatus> got;
    };
    const Dep deps[] = {{"Available", false, {DependencyStatus::Available}},
                        {"Unavailable", false, {DependencyStatus::Unavailable}},
                        {"fail", true, {}}};
    for (const Dep& d : deps) {
        SCOPED_TRACE(d.status);
        // The status is read when the check is made, so changing the setting directly is enough
        // for each case.
        ServiceSettings::get().analyticsDependencies = d.status;
        std::vector<DependencyStatus> got;
        // In the "fail" case the call itself throws and the callback never runs; otherwise the
        // answer comes in a later frame, never before the call returns.
        if (d.throws) EXPECT_THROW(Analytics2::CheckAndFixDependencies([&](DependencyStatus s) { got.push_back(s); }), std::runtime_error);
        else Analytics2::CheckAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
        EXPECT_TRUE(got.empty()) << "never inside the call";
        run(0.1);
        EXPECT_EQ(got, d.got);
    }

    struct Soc {
        const char* settings;
        bool initialisedAtStart, throws, completes;
    };
    const Soc socs[] = {
        {R"({"initialized": true})", true, false, true},
        {R"({"initialized": false, "initSeconds": 0.5})", false, false, true},
        {R"({"initialized": false, "initSeconds": null})", false, false, false},
        {R"({"initialized": false, "initFails": true})", false, true, false},
    };
    for (const Soc& s : socs) {
        SCOPED_TRACE(s.settings);
        Engine::get().reset();
        // These three values give every case the same start, because apply() changes only the keys
        // its section names. The first case, for example, says nothing about seconds or failure.
        ServiceSettings::get().socialInitialized = false;
        ServiceSettings::get().socialInitSeconds = 0.5;
        ServiceSettings::get().socialInitFails = false;
        ASSERT_TRUE(ServiceSettings::apply(json{{"social", json::parse(s.settings)}}, "test"));
        EXPECT_EQ(Social::IsInitialized(), s.initialisedAtStart);
        bool done = false;
        if (s.throws) EXPECT_THROW(Social::Init([&] { done = true; }), std::runtime_error);
        else Social::Init([&] { done = true; });
        // One second is longer than the 0.5 s start-up, so a callback still missing now belongs to
        // a start that never finishes or that threw.
        run(1);
        EXPECT_EQ(done, s.completes);
        // Ready either from the start or through a finished Init; a start that threw or hangs must
        // not report itself ready.
        EXPECT_EQ(Social::IsInitialized(), s.initialisedAtStart || s.completes);
    }
}

TEST_F(SimServices, NotificationsAreScheduledRecordedAndCancelled) {
    LocalNotifications::Initialize(false);
    int a = LocalNotifications::Schedule("Come back", "Your toys miss you", 3600, "icon_0", "icon_1",
                                         "Opened from Minimized Notification");
    int b = LocalNotifications::Schedule("Soon", "A short one", 0.5, "icon_0", "icon_1", "");
    int c = LocalNotifications::Schedule("Later", "Cancelled", 7200, "icon_0", "icon_1", "");
    // A negative delay is refused with 0, which no real notification gets: accepted ones have
    // positive, rising ids.
    EXPECT_EQ(LocalNotifications::Schedule("Bad", "negative", -1, "", "", ""), 0);
    EXPECT_TRUE(Log::contains("not a time from now"));
    ASSERT_TRUE(a > 0 && b > a && c > b);
    LocalNotifications::Cancel(c);
    auto pending = LocalNotifications::pending();
    // Left are the first and the half-second one, in the order they were scheduled; the third was
    // cancelled.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "Come back");
    EXPECT_EQ(pending[0].smallIcon, "icon_0");
    EXPECT_EQ(pending[0].largeIcon, "icon_1");
    EXPECT_EQ(pending[0].data, "Opened from Minimized Notification");
    EXPECT_DOUBLE_EQ(pending[0].delaySeconds, 3600);
    run(1);
    EXPECT_EQ(LocalNotifications::pending().size(), 1u) << "a notification whose time has come leaves the list";
    auto calls = ServiceLog::calls("Notifications", "Schedule");
    // Four entries for three accepted notifications: the refused one is recorded as well, and
    // cancelling removes nothing from the record.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args["text"], "Your toys miss you");
    EXPECT_EQ(calls[0].args["delay"], 3600.0);
    LocalNotifications::Initialize(true);
    EXPECT_TRUE(LocalNotifications::pending().empty()) << "initialising with cancelling drops what is pending";
}

TEST_F(SimServices, BadSectionsWarnByNameAndKeepDefaults) {
    struct Case {
        const char* text;
        const char* named;  // in the warning
    };
    const Case cases[] = {
        {R"({"adNetwork1": {"fill": ["maybe"]}})", "adNetwork1.fill"},
        {R"({"adNetwork2": 5})", "adNetwork2"},
        {R"({"adNetwork3": {"loadSecs": 1}})", "adNetwork3.loadSecs (unknown)"},
        {R"({"adNetwork1": {"initSeconds": -2}})", "adNetwork1.initSeconds"},
        {R"({"ping": {"seconds": "soon", "ms": -5}})", "ping.seconds, ping.ms"},
        {R"({"social": {"initSeconds": "later"}})", "social.initSeconds"},
        {R"({"remoteSettings": {"values": [1]}})", "remoteSettings.values"},
        {R"({"analytics": {"dependencies": "maybe"}})", "analytics.dependencies"},
    };
    const fs::path file = dir_ / "services.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Log::clear();
        std::ofstream(file) << c.text;
        ASSERT_TRUE(ServiceSettings::load(file.string())) << "a bad section is not a bad file";
        // One warning per file, however many values are bad: the ping case lists both of its keys
        // in a single message.
        EXPECT_EQ(Log::count(LogLevel::Warning), 1);
        EXPECT_TRUE(Log::contains(c.named)) << (Log::entries().empty() ? "" : Log::entries().back().text);
        const ServiceSettings& s = ServiceSettings::get();
        // A freshly made script holds the defaults. All three networks are compared with it, so a
        // bad value must neither stick in its own section nor spill into another.
        const AdNetworkScript d{};
        for (const AdNetworkScript* n : {&s.adNetwork1, &s.adNetwork2, &s.adNetwork3}) {
            EXPECT_EQ(n->fill, d.fill);
            EXPECT_TRUE(n->initSeconds == d.initSeconds);
            EXPECT_EQ(n->loadSeconds, d.loadSeconds);
        }
        EXPECT_TRUE(s.ping.seconds == PingScript{}.seconds);
        EXPECT_EQ(s.ping.ms, PingScript{}.ms);
        EXPECT_TRUE(s.socialInitSeconds == ServiceSettings{}.socialInitSeconds);
        EXPECT_EQ(s.analyticsDependencies, "Available");
        EXPECT_TRUE(s.remoteValues.empty());
    }
    // A good file with every section is taken whole.
    std::ofstream(file) << R"({"reachability": 0, "adNetwork1": {"initSeconds": null, "fill": ["nofill", "fill"],
        "user": "skip"}, "ping": {"seconds": null}, "remoteSettings": {"values": {"showAds": true}}})";
    Log::clear();
    ASSERT_TRUE(ServiceSettings::load(file.string()));
    EXPECT_EQ(Log::count(LogLevel::Warning), 0);
    AdNetworkScript& n1 = ServiceSettings::get().adNetwork1;
    EXPECT_FALSE(n1.initSeconds.has_value());
    // Each call takes the next entry and moves the list on, so the order of these checks matters.
    EXPECT_EQ(n1.nextFill(), "nofill");
    EXPECT_EQ(n1.nextFill(), "fill");
    EXPECT_EQ(n1.nextFill(), "fill") << "the last entry repeats";
    EXPECT_EQ(n1.nextUser(), "skip");
    Engine::get().reset();
    EXPECT_EQ(ServiceSettings::get().adNetwork1.nextFill(), "nofill") << "a reset starts the lists again";
}

TEST_F(SimServices, ScriptEventsChangeServicesAndFocusAtATime) {
    GameObject* menu = GameObject::Create("Menu");
    menu->AddComponent<FocusProbe>();
    // Made a child of Menu so that the expected list below also fixes the order: parent first,
    // then child.
    GameObject::Create("Panel", menu->transform())->AddComponent<FocusProbe>();
    FirstAdNetwork::Initialize(nullptr);
    auto inter = FirstAdNetwork::CreateInterstitial("inter-unit");
    std::vector<std::string> events;
    inter->onEvent = [&](AdEvent e, const AdEventInfo&) { events.push_back(adEventName(e)); };

    app::Script script = app::Script::parse(json::parse(R"({"events": [
        {"t": 1.0, "services": {"adNetwork1": {"fill": ["nofill"]}, "reachability": 0}},
        {"t": 2.0, "focus": false},
        {"t": 2.5, "focus": true},
        {"t": 3.0, "services": {"adNetwork2": {"fill": ["sometimes"]}}},
        {"t": 3.6, "key": {"key": "Escape", "down": true}},
        {"t": 3.7, "key": {"key": "Escape", "down": false}}
    ]})"));
    // The script runs on this clock of the test's own. Events are applied before the frame, so one
    // due at 1.0 is in force for the frame that starts then.
    double now = 0;
    auto runTo = [&](double t) {
        while (now + 1e-9 < t) {
            script.apply(now);
            Engine::get().runFrame(0.02);
            now += 0.02;
        }
    };
    runTo(0.6);
    // Loading starts at 0.6 under the default fill and is still going when the change to nofill
    // comes at 1.0. It succeeds all the same, so a change affects only loads begun after it, such
    // as the one at 3.5.
    inter->LoadAd({true});
    runTo(0.95);
    inter->LoadAd({true});  // still loading: ignored
    runTo(1.2);
    EXPECT_EQ(events, std::vector<std::string>{"Loaded"}) << "the load before the change filled";
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    inter->Show();
    runTo(3.5);
    inter->LoadAd({true});
    runTo(4.2);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Opening", "Closed", "FailedToLoad"}));

    // Leaving reports lost focus before the pause, and returning reports the resume before the
    // focus. Each callback reaches both objects before the next one starts. The Escape entries at
    // the end show that the script went on after its failed event at 3.0.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Menu unfocus", "Panel unfocus", "Menu pause", "Panel pause",
                                                  "Menu resume", "Panel resume", "Menu focus", "Panel focus",
                                                  "Menu back", "Panel back"}));
    auto focusCalls = ServiceLog::calls("Application", "focus");
    ASSERT_EQ(focusCalls.size(), 2u);
    EXPECT_NEAR(focusCalls[0].time, 2.0, 0.05);
    EXPECT_EQ(script.failedEvents(), 1) << "an unusable section fails its event";
    EXPECT_TRUE(Log::contains("adNetwork2.fill"));

    // A value of the wrong kind, such as text for focus or a list for services, stops the whole
    // script at parsing. A bad value inside a section is found only when its event fires.
    EXPECT_THROW(app::Script::parse(json::parse(R"({"events": [{"t": 1, "focus": "no"}]})")), std::runtime_error);
    EXPECT_THROW(app::Script::parse(json::parse(R"({"events": [{"t": 1, "services": [1]}]})")), std::runtime_error);
}

TEST_F(SimServices, HeadlessRunTakesItsServiceSettingsFromTheCommandLine) {
    std::ofstream(dir_ / "services.json") << R"({"packageId": "com.example.offline", "reachability": 0,
        "adNetwork1": {"initSeconds": null}})";
    std::ofstream(dir_ / "script.json") << R"({"events": [
        {"t": 0.2, "focus": false},
        {"t": 0.4, "services": {"reachability": 1}}
    ]})";
    // Calls the program's main routine inside this process, so its settings can be inspected
    // afterwards. args is a copy owned by the lambda, which keeps the strings behind the argv
    // pointers alive during the call.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "playworld");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int rc = app::runMain(int(argv.size()), argv.data());
        Log::setEcho(false);
        // The store may still be using the data folder inside dir_, which TearDown deletes, so it
        // is closed after each run.
        PrefsStore::global().close();
        return rc;
    };
    const std::vector<std::string> common = {"--headless", "--assets", std::string(PW_TEST_FIXTURES) + "/assets", "--scene",
                                             "pointer", "--seconds", "0.6", "--data-dir", (dir_ / "data").string()};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = common;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // A settings file that was asked for but is missing ends the run with code 2 instead of
    // falling back to the defaults.
    EXPECT_EQ(run(with({"--services", (dir_ / "missing.json").string()})), 2);
    ASSERT_EQ(run(with({"--services", (dir_ / "services.json").string(), "--script", (dir_ / "script.json").string(),
                        "--dump", (dir_ / "out.json").string()})), 0);
    EXPECT_EQ(ServiceSettings::get().packageId, "com.example.offline");
    EXPECT_FALSE(ServiceSettings::get().adNetwork1.initSeconds.has_value());
    std::ifstream in(dir_ / "out.json");
    const json out = json::parse(in);
    std::vector<std::string> seen;
    for (const json& c : out["services"]["calls"]) seen.push_back(c["service"].get<std::string>() + "." + c["op"].get<std::string>());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Application.focus"), seen.end()) << "the focus change is in the dump";
    // Focus is taken away at 0.2 and never given back, so the state at the end still shows it
    // lost.
    EXPECT_EQ(out["serviceState"]["focused"], false);
    EXPECT_EQ(out["serviceState"]["fullScreenAd"], "");
    // The file says 0 and the script sets 1 at 0.4, before the run ends at 0.6.
    EXPECT_EQ(ServiceSettings::get().reachability, 1) << "the script's change held to the end of the run";
}
