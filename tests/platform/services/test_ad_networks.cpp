// The three simulated ad networks: fill, no-fill and failure per load, what the user does
// with a full-screen ad (both orders of reward and stop), answers on a later frame only,
// banners that fail to be created or are destroyed, and the window's stand-in screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/FirstAdNetwork.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"
#include "platform/services/ThirdAdNetwork.h"
#include "platform/input/Input.h"

using namespace pw;

namespace {

// A global, because the listener is called by name with nothing but the text and has no way to
// reach a test's locals. Setup and teardown both empty it, so no text passes from one test to the
// next.
std::vector<std::string> g_heard;

// The third network's listener.
struct AdListenerProbe : Component {
    void OnAdNetworkEvent(std::string text) { g_heard.push_back(text); }
};

}  // namespace

// The method is registered under the network's own constant, the name it is called by at delivery.
// The C++ name of the method does not matter for that.
PW_REGISTER(AdListenerProbe) { t.method(ThirdAdNetwork::kEventMethod, &AdListenerProbe::OnAdNetworkEvent); }

namespace {

class AdNetworks : public ::testing::Test {
protected:
    // Also called by hand inside tests that loop over rows, so it must restore everything a row
    // can change: the engine, the settings, the log and the heard texts.
    void SetUp() override {
        Engine::get().reset();
        ServiceSettings::load(std::string(PW_ASSETS_DIR) + "/services.json");
        Log::clear();
        g_heard.clear();
        // The scripts from services.json are replaced by default ones, so the tests do not depend
        // on how that file has the ads behave.
        for (AdNetworkScript* s : {&net(1), &net(2), &net(3)}) *s = AdNetworkScript{};
    }
    void TearDown() override {
        Engine::get().reset();
        g_heard.clear();
    }
    // Returns a reference into the live settings, so writing to it changes how the network behaves
    // from then on. Any number other than 1 or 2 gives the third network.
    static AdNetworkScript& net(int n) {
        ServiceSettings& s = ServiceSettings::get();
        return n == 1 ? s.adNetwork1 : n == 2 ? s.adNetwork2 : s.adNetwork3;
    }
    static void run(double seconds) {
        // Unscaled time is used so that a paused or slowed game cannot stretch the wait. The 1e-9
        // absorbs rounding in the summed steps; without it a wait of 0.1 could take six frames
        // instead of five.
        const double end = Engine::get().unscaledTime() + seconds;
        while (Engine::get().unscaledTime() + 1e-9 < end) Engine::get().runFrame(0.02);
    }
    static void frame() { Engine::get().runFrame(0.02); }
    // Network 1 ready to load, its events kept as names.
    static void startFirst() {
        bool done = false;
        // The callback writes to a local, so it has to fire before this helper returns. The 0.6
        // seconds below cover the default start-up time.
        FirstAdNetwork::Initialize([&] { done = true; });
        EXPECT_FALSE(done) << "never inside the call";
        run(0.6);
        ASSERT_TRUE(done && FirstAdNetwork::isInitialized());
    }
    // The object's name and the name given to the network must match, since that is how the
    // listener is found. Start-up itself sends no text, so g_heard is still empty afterwards.
    static void listenThird() {
        GameObject::Create("AdListener")->AddComponent<AdListenerProbe>();
        ThirdAdNetwork::SetSdkKey("key-placeholder");
        ThirdAdNetwork::Initialize();
        ThirdAdNetwork::SetListenerObjectName("AdListener");
        run(0.6);
    }
};

// The handler keeps a reference to the list, which must therefore outlive any event the ad can
// still send. An event is stored as its name, or as name and message joined by a colon, such as
// "FailedToLoad:No fill".
AdEventHandler into(std::vector<std::string>& log) {
    return [&log](AdEvent e, const AdEventInfo& i) {
        log.push_back(std::string(adEventName(e)) + (i.message.empty() ? "" : ":" + i.message));
    };
}

}  // namespace

TEST_F(AdNetworks, EachLoadAnswersByTheFillListOnALaterFrame) {
    struct Case {
        const char* fill;
        const char* first;  // network 1's event
        bool ready;         // networks 2 and 3
        const char* third;  // network 3's text
    };
    const Case cases[] = {
        {"fill", "Loaded", true, "LOADEDINTER"},
        {"nofill", "FailedToLoad:No fill", false, "LOADFAILED"},
        {"fail", "FailedToLoad:Network error", false, "LOADFAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // The framework runs setup once per test, not per row. Without this call the second row
        // would find the networks already initialised and the first row's text still in g_heard.
        SetUp();
        for (int n : {1, 2, 3}) net(n).fill = {c.fill};

        // Before initialisation answers nothing loads and nothing is ready.
        auto inter = FirstAdNetwork::CreateInterstitial("inter-unit");
        std::vector<std::string> events;
        inter->onEvent = into(events);
        // The refused load shows up only in the service log. It sends no event, then or later,
        // which is why exactly one event is expected further down.
        inter->LoadAd({true});
        EXPECT_FALSE(inter->IsLoaded());
        EXPECT_TRUE(ServiceLog::calls("AdNetwork1", "interstitial.LoadAd").back().args["refused"].get<bool>());

        startFirst();
        // This network has no load call in the test: its placements fill by themselves once it is
        // initialised. The empty name asks for the default placement.
        SecondAdNetwork::Initialize("game-id");
        listenThird();
        inter->LoadAd({true});
        ThirdAdNetwork::PreloadInterstitial();
        // One frame is 0.02 seconds, shorter than the load time, so an answer here would mean the
        // delay was skipped.
        frame();
        EXPECT_TRUE(events.empty()) << "a load answers after the load time";
        run(0.5);
        EXPECT_EQ(events, std::vector<std::string>{c.first});
        EXPECT_EQ(inter->IsLoaded(), c.ready);
        EXPECT_EQ(SecondAdNetwork::IsReady(""), c.ready);
        EXPECT_EQ(SecondAdNetwork::IsReady("rewardedVideo"), c.ready);
        EXPECT_EQ(ThirdAdNetwork::HasPreloadedInterstitial(), c.ready);
        EXPECT_EQ(g_heard, std::vector<std::string>{c.third});
        EXPECT_TRUE(ServiceLog::calls("AdNetwork1", "interstitial.LoadAd").back().args["childDirected"].get<bool>());
    }
}

TEST_F(AdNetworks, WhatTheUserDoesWithARewardedVideo) {
    struct Case {
        const char* user;
        bool rewardFirst;
        std::vector<std::string> first, third;
        const char* second;
    };
    // The reward order matters only where the video is watched to the end, so only "watch" has two
    // rows. The second network reports a single result and cannot show the order. The third sends
    // VIDEOSTOPPED even when showing fails, and puts the reward amount of 5 into its text.
    const Case cases[] = {
        {"watch", true, {"Opening", "Started", "Rewarded", "Closed"}, {"REWARDAPPROVEDINFO|5", "VIDEOSTOPPED"}, "Finished"},
        {"watch", false, {"Opening", "Started", "Closed", "Rewarded"}, {"VIDEOSTOPPED", "REWARDAPPROVEDINFO|5"}, "Finished"},
        {"close", true, {"Opening", "Started", "Closed"}, {"VIDEOSTOPPED"}, "Skipped"},
        {"skip", true, {"Opening", "Started", "Closed"}, {"VIDEOSTOPPED"}, "Skipped"},
        {"fail", true, {"FailedToShow:The ad could not be shown"}, {"VIDEOSTOPPED"}, "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.rewardFirst ? "" : ", stop first"));
        SetUp();
        for (int n : {1, 2, 3}) {
            net(n).user = {c.user};
            net(n).rewardFirst = c.rewardFirst;
            net(n).rewardAmount = 5;
        }
        startFirst();
        SecondAdNetwork::Initialize("game-id");
        listenThird();
        auto rewarded = FirstAdNetwork::Rewarded();
        std::vector<std::string> events;
        rewarded->onEvent = into(events);
        rewarded->LoadAd({true}, "rewarded-unit");
        ThirdAdNetwork::LoadRewarded();
        run(0.6);
        ASSERT_TRUE(rewarded->IsLoaded());
        ASSERT_TRUE(ThirdAdNetwork::IsRewardedReady());
        ASSERT_TRUE(SecondAdNetwork::IsReady("rewardedVideo"));
        // The load answers are dropped so that the lists below hold only what the showing
        // produced.
        events.clear();
        g_heard.clear();
        std::vector<std::string> results;

        rewarded->Show();
        ThirdAdNetwork::ShowRewarded();
        // All three networks show in the same frame, and each has to finish without disturbing the
        // others.
        SecondAdNetwork::Show("rewardedVideo", [&](ShowResult r) { results.push_back(showResultName(r)); });
        EXPECT_TRUE(events.empty() && g_heard.empty() && results.empty()) << "nothing inside the call";
        EXPECT_FALSE(rewarded->IsLoaded()) << "a shown video is used up";
        // The name is turned into a string because comparing the two literals would compare
        // pointers. An ad that fails to show is not expected to put up a screen.
        if (std::string(c.user) != "fail") {
            EXPECT_NE(services::adScreenLabel(), "");
        }
        run(5);
        EXPECT_EQ(events, c.first);
        EXPECT_EQ(g_heard, c.third);
        EXPECT_EQ(results, std::vector<std::string>{c.second});
        EXPECT_EQ(services::adScreenLabel(), "") << "the stand-in leaves with the ad";
        // Showing used up the loaded video, so a second Show without a new load must add nothing
        // to the list.
        rewarded->Show();
        run(1);
        EXPECT_EQ(events, c.first) << "no second showing of a used-up video";
    }
}

TEST_F(AdNetworks, InterstitialsCloseAndNothingShowsUnloaded) {
    // With a length of 2 seconds the check after 1.0 falls during the ad and the one after 1.0 +
    // 1.2 = 2.2 falls after it.
    net(1).interstitialSeconds = 2;
    net(3).interstitialSeconds = 2;
    startFirst();
    SecondAdNetwork::Initialize("game-id");
    listenThird();
    auto inter = FirstAdNetwork::CreateInterstitial("inter-unit");
    std::vector<std::string> events;
    inter->onEvent = into(events);
    inter->Show();  // not loaded: recorded, nothing
    ThirdAdNetwork::ShowInterstitial();
    run(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(g_heard.empty());
    EXPECT_FALSE(ServiceLog::calls("AdNetwork1", "interstitial.Show").back().args["shown"].get<bool>());

    inter->LoadAd({true});
    ThirdAdNetwork::PreloadInterstitial();
    run(0.6);
    events.clear();
    g_heard.clear();
    inter->Show();
    ThirdAdNetwork::ShowInterstitial();
    // Called without a name it takes the default placement, which needed no explicit load.
    SecondAdNetwork::Show();
    run(1.0);
    EXPECT_EQ(events, std::vector<std::string>{"Opening"});
    // The third network is silent when an interstitial opens; it speaks only when the ad is
    // hidden.
    EXPECT_TRUE(g_heard.empty());
    run(1.2);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Closed"}));
    EXPECT_EQ(g_heard, std::vector<std::string>{"HIDDENINTER"});
    EXPECT_FALSE(SecondAdNetwork::IsReady("")) << "the default placement refills after the show";
    run(0.6);
    EXPECT_TRUE(SecondAdNetwork::IsReady(""));

    // The listener is looked up at delivery: once it is gone the texts are lost, not misdelivered.
    Destroy(GameObject::Find("AdListener"));
    // A frame passes so that the listener's removal is complete before the next text is sent.
    frame();
    ThirdAdNetwork::Emit("HIDDENINTER");
    run(0.1);
    // The one text is the earlier HIDDENINTER. The second one is recorded in the service log as
    // not delivered.
    EXPECT_EQ(g_heard.size(), 1u);
    EXPECT_FALSE(ServiceLog::calls("AdNetwork3", "event").back().args["delivered"].get<bool>());
}

TEST_F(AdNetworks, TheWindowsCloseButtonEndsTheAdEarly) {
    // Left alone, this user would watch to the end and earn the reward, so its absence below can
    // only come from the click.
    net(1).user = {"watch"};
    startFirst();
    auto rewarded = FirstAdNetwork::Rewarded();
    std::vector<std::string> events;
    rewarded->onEvent = into(events);
    rewarded->LoadAd({true}, "rewarded-unit");
    run(0.6);
    ASSERT_EQ(events, std::vector<std::string>{"Loaded"});
    events.clear();
    rewarded->Show();
    run(0.5);
    ASSERT_EQ(services::adScreenLabel(), "Rewarded video ad");
    // The button's size is worked out as 9% of the screen height but at least 40 pixels: a height
    // of 720 gives 64.8. The pointer goes 0.8 of that in from both edges, about 52 pixels, so this
    // must agree with where the window puts its button.
    const float w = float(Screen::width()), h = float(Screen::height()), side = std::max(40.0f, h * 0.09f);
    InputSystem::get().pushMouseMove({w - side * 0.8f, h - side * 0.8f});
    InputSystem::get().pushMouseButton(0, true);
    // The button is held for several frames before it is released, so press and release are not
    // seen in the same frame.
    run(0.1);
    InputSystem::get().pushMouseButton(0, false);
    // Long enough for the ad to have run its course, so a reward that was merely late would show
    // up too.
    run(5);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Started", "Closed"})) << "closed early: no reward";
    EXPECT_EQ(services::adScreenLabel(), "");
}

TEST_F(AdNetworks, BannersRetryCreationAndStayDestroyed) {
    // The next two creations throw and the third succeeds, which stands for an app that tries
    // again.
    net(1).bannerCreateFailures = 2;
    startFirst();
    for (int i = 0; i < 2; ++i) EXPECT_THROW(FirstAdNetwork::CreateBanner("banner-unit", BannerSize::Smart, AdPosition::Bottom), std::runtime_error);
    auto banner = FirstAdNetwork::CreateBanner("banner-unit", BannerSize::Standard, AdPosition::Top);
    ASSERT_TRUE(banner);
    std::vector<std::string> events;
    banner->onEvent = into(events);
    banner->LoadAd({true});
    banner->Show();
    // Visibility follows Show at once and does not wait for the load, which has not answered yet.
    EXPECT_TRUE(banner->isVisible());
    run(0.6);
    EXPECT_EQ(events, std::vector<std::string>{"Loaded"});
    EXPECT_TRUE(ServiceLog::calls("AdNetwork1", "banner.LoadAd").back().args["childDirected"].get<bool>());

    // Calls on a destroyed banner are harmless: they are noted in the service log as ignored, send
    // no event and leave it hidden.
    banner->Destroy();
    banner->Show();
    banner->LoadAd({true});
    run(0.6);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(banner->isDestroyed());
    EXPECT_EQ(events.size(), 1u) << "a destroyed banner neither loads nor shows";
    EXPECT_TRUE(ServiceLog::calls("AdNetwork1", "banner.Show").back().args["ignored"].get<bool>());
    // Attempts that threw are recorded too: two failures and one success make 3.
    EXPECT_EQ(ServiceLog::count("AdNetwork1", "CreateBanner"), 3);
}

TEST_F(AdNetworks, StartUpThatNeverAnswersLeavesEverythingUnready) {
    // Emptying the start-up time means the network never answers, unlike a time of zero.
    for (int n : {1, 2, 3}) net(n).initSeconds.reset();
    bool done = false;
    FirstAdNetwork::Initialize([&] { done = true; });
    SecondAdNetwork::Initialize("game-id");
    // Initialize is called in here, so the load that follows has something to wait for. The wait
    // inside this helper does not bring the network up.
    listenThird();
    ThirdAdNetwork::LoadRewarded();
    run(10);
    EXPECT_FALSE(done);
    EXPECT_FALSE(SecondAdNetwork::IsReady(""));
    EXPECT_FALSE(ThirdAdNetwork::IsRewardedReady());
    EXPECT_TRUE(g_heard.empty()) << "a load waits for an initialisation that never comes";

    // A load with no initialisation asked for is refused on a later frame.
    Engine::get().reset();
    GameObject::Create("AdListener")->AddComponent<AdListenerProbe>();
    ThirdAdNetwork::SetListenerObjectName("AdListener");
    ThirdAdNetwork::LoadRewarded();
    EXPECT_TRUE(g_heard.empty());
    // One frame is enough, as a refusal has no load time to wait for. That is the contrast with
    // the load above, which stayed silent for ten seconds because initialisation had been
    // requested.
    frame();
    EXPECT_EQ(g_heard, std::vector<std::string>{"LOADFAILED"});
}
