// Start-up of the first and third networks over the simulated networks: the banner routine and
// its retries, child-directed requests, a destroyed banner, an initialisation that never
// answers, and the third network's event texts.
#include <string>
#include <vector>

#include "AdsCoreKit.h"
#include "ads/AdBanner.h"
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"
#include "ads/RewardMessages.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/ThirdAdNetwork.h"

using namespace adskit;

namespace {

// Every probe appends here in order of arrival, so comparing the whole vector also catches a
// repeated or extra message.
std::vector<std::string> g_heard;

struct AdReceiverProbe : Component {
    void VideoWatches() { g_heard.push_back("VideoWatches"); }
    void RewardedVideoFailed() { g_heard.push_back("RewardedVideoFailed"); }
    void AdWatched() { g_heard.push_back("AdWatched"); }
};

}  // namespace

// The receiver is handed over as a plain GameObject, so messages find the probe by these strings;
// a changed string would leave g_heard empty.
PW_REGISTER(AdReceiverProbe) {
    t.method("VideoWatches", &AdReceiverProbe::VideoWatches)
        .method("RewardedVideoFailed", &AdReceiverProbe::RewardedVideoFailed)
        .method("AdWatched", &AdReceiverProbe::AdWatched);
}

namespace {

class NetworkStartup : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        g_heard.clear();
    }
    void TearDown() override {
        Engine::get().reset();
        g_heard.clear();
    }
    // Counts attempts, not views: a creation that fails is logged too, so two failures and a
    // success give 3.
    static int creations() { return ServiceLog::count("AdNetwork1", "CreateBanner"); }
};

TEST_F(NetworkStartup, TheBannerComesASecondAfterInitAndIsRetriedEachSecond) {
    struct Case {
        int failures;
        // The answer at 0.5 s plus one second puts the first attempt at 1.5 s. Two failures move
        // success to 3.5 s, and each limit leaves 0.1 s of slack.
        double createdBy;  // seconds into the run
    } cases[] = {{0, 1.6}, {2, 3.6}};
    for (const Case& c : cases) {
        // Each case needs a fresh engine and log, or the second would start with the first one's
        // creation already counted.
        SetUp();
        settings().adNetwork1.bannerCreateFailures = c.failures;
        startup(ShowBannerEnum::showBanner);
        Engine::get().runUntil(1.4, 0.02);
        EXPECT_EQ(creations(), 0) << c.failures << ": not before a second after the answer at 0.5 s";
        Engine::get().runUntil(c.createdBy, 0.02);
        EXPECT_EQ(creations(), c.failures + 1) << c.failures;
        EXPECT_EQ(logCount("Exception in requestion banner with msseage the banner view could not be created"), c.failures);
        ASSERT_TRUE(AdBanner::exists()) << c.failures;
        EXPECT_TRUE(AdBanner::visible()) << c.failures;
        // Five seconds would fit several more one-second attempts if the routine were still
        // running.
        runFor(5.0);
        EXPECT_EQ(creations(), c.failures + 1) << c.failures << ": once a view exists the routine ends";
    }
}

TEST_F(NetworkStartup, WithTheBannerOffNoneIsEverMadeAndTheHolderCallsDoNothing) {
    Startup s = startup(ShowBannerEnum::hideBanner);
    // Well past the 1.5 s at which a banner would be created, so the zero below is not just an
    // early look.
    runFor(10.0);
    s.holder->ShowBanner();
    s.holder->HideBanner();
    // The same call makes a new view when banners are on; here the setting blocks even an explicit
    // request.
    s.holder->RequestBanner();
    EXPECT_EQ(creations(), 0);
    EXPECT_FALSE(AdBanner::exists());
}

TEST_F(NetworkStartup, EveryRequestIsChildDirectedTheBannersToo) {
    Startup s = startup(ShowBannerEnum::showBanner);
    runFor(2.0);
    s.first->LoadInterstitialAd();
    s.first->LoadRewardBasedVideo();
    int loads = 0;
    for (const char* op : {"banner.LoadAd", "interstitial.LoadAd", "rewarded.LoadAd"}) {
        // Without this an operation that was never called would skip the inner loop and pass
        // unchecked.
        ASSERT_GE(ServiceLog::count("AdNetwork1", op), 1) << op;
        for (const ServiceCall& c : ServiceLog::calls("AdNetwork1", op)) {
            EXPECT_TRUE(c.args["childDirected"].get<bool>()) << op;
            ++loads;
        }
    }
    EXPECT_GE(loads, 3);
    EXPECT_EQ(ServiceLog::calls("AdNetwork1", "CreateInterstitial").front().args["unit"], "inter-unit");
    EXPECT_EQ(ServiceLog::calls("AdNetwork1", "rewarded.LoadAd").front().args["unit"], "rewarded-unit");
    EXPECT_EQ(ServiceLog::calls("AdNetwork1", "CreateBanner").front().args["unit"], "banner-unit");
}

TEST_F(NetworkStartup, ADestroyedBannerIsNeverShownAgain) {
    Startup s = startup(ShowBannerEnum::showBanner);
    runFor(2.0);
    // The banner must be up first, otherwise its absence later would prove nothing.
    ASSERT_TRUE(AdBanner::visible());
    s.holder->DestoryBanner();
    EXPECT_FALSE(AdBanner::exists());
    s.holder->ShowBanner();
    s.first->ShowBanner();
    s.holder->HideBanner();
    // A Show on a destroyed view would be logged as ignored, so zero means the callers stop before
    // reaching it.
    EXPECT_EQ(count("AdNetwork1", "banner.Show", "ignored", true), 0) << "no call reaches the destroyed view";
    EXPECT_FALSE(IntitializeAdmobAds_WQ::bannerView.get()->isVisible());
    runFor(3.0);
    EXPECT_EQ(creations(), 1);
    // Asked for by a button: a new view, not the old one.
    s.holder->RequestBanner();
    EXPECT_EQ(creations(), 2);
    EXPECT_TRUE(AdBanner::visible());
}

TEST_F(NetworkStartup, NetworksThatNeverAnswerHoldNothingUp) {
    settings().adNetwork1.initSeconds = std::nullopt;
    settings().adNetwork2.initSeconds = std::nullopt;
    settings().adNetwork3.initSeconds = std::nullopt;
    settings().ping.seconds = std::nullopt;
    remote("showAds", true);
    remote("updateCounter", 2);
    remote("menu_ads_sequence", 3);
    Startup s = startup(ShowBannerEnum::showBanner);
    s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
    runFor(5.0);
    // The default of -1 tells a value that was never stored from the remote 3.
    EXPECT_EQ(PlayerPrefs::GetInt("menu_ads_sequence", -1), 3) << "the refresh ran on time";
    EXPECT_FALSE(IntitializeAdmobAds_WQ::FirstInterstitialReady());
    EXPECT_FALSE(IntitializeAdmobAds_WQ::FirstRewardedLoaded());
    EXPECT_FALSE(s.check->busy) << "the unanswered ping timed out";
    EXPECT_EQ(creations(), 0);
    EXPECT_EQ(firstShown() + secondShown() + thirdShown(), 0);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(NetworkStartup, TheStaticWrappersSayNoWithoutAStartUpComponent) {
    startup(ShowBannerEnum::showBanner, false);
    runFor(2.0);
    EXPECT_FALSE(IntitializeAdmobAds_WQ::FirstInterstitialReady());
    EXPECT_FALSE(IntitializeAdmobAds_WQ::FirstRewardedLoaded());
    IntitializeAdmobAds_WQ::FirstShowInterstitial();
    IntitializeAdmobAds_WQ::FirstShowRewarded();
    IntitializeAdmobAds_WQ::FirstLoadRewarded();
    // With no operation named, this covers the whole service, so the banner asked for above is not
    // created either.
    EXPECT_EQ(ServiceLog::count("AdNetwork1"), 0);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(NetworkStartup, ThirdNetworkTexts) {
    // A reward text counts only with a value after the bar: "REWARDAPPROVEDINFO|5" gives
    // VideoWatches and one new load, the bare forms neither. HIDDENINTER is found inside a longer
    // text, and preloads even when no unlock waits.
    struct Case {
        const char* text;
        bool rewardPending, unlockPending;
        std::vector<std::string> heard;
        int rewardedLoads, preloads;  // asked for within a frame of the text
    } cases[] = {
        {"REWARDAPPROVEDINFO|5", true, false, {"VideoWatches"}, 1, 0},
        {"REWARDAPPROVEDINFO", true, false, {}, 0, 0},
        {"REWARDAPPROVEDINFO|", true, false, {}, 0, 0},
        {"VIDEOSTOPPED", true, false, {"RewardedVideoFailed"}, 0, 0},
        {"VIDEOSTOPPED", false, false, {}, 0, 0},
        {"LOADFAILED", true, false, {}, 0, 0},
        {"HIDDENINTER", false, true, {"AdWatched"}, 0, 1},
        {"HIDDENINTER", false, false, {}, 0, 1},
        {"xxHIDDENINTERxx", false, true, {"AdWatched"}, 0, 1},
        {"LOADEDINTER", true, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        startup();
        runFor(2.0);
        GameObject* receiver = GameObject::Create("Receiver");
        receiver->AddComponent<AdReceiverProbe>();
        WatchRewardedVideoAd_WQ::callBackObject = receiver;
        // Marks a reward request as showing on the third network; without it VIDEOSTOPPED is not
        // passed on.
        if (c.rewardPending) RewardMessages::Showing(AdNet::Third);
        if (c.unlockPending) {
            InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter = receiver;
            InterstitialBasedItemsUnlocking_WQ::Showing(AdNet::Third);
        }
        // Set by hand so that every text, even a failed load, has a pause to lift.
        AudioListener::pause = true;
        // Drops the loads made during start-up, leaving only those the text causes.
        ServiceLog::clear();
        ThirdAdNetwork::Emit(c.text);
        frame(2);
        EXPECT_FALSE(AudioListener::pause) << c.text;
        EXPECT_EQ(ServiceLog::count("AdNetwork3", "LoadRewarded"), c.rewardedLoads) << c.text;
        EXPECT_EQ(ServiceLog::count("AdNetwork3", "PreloadInterstitial"), c.preloads) << c.text;
        // A stop is reported as a failure only once the grace for a late reward is over, so the
        // messages are compared after it.
        runFor(RewardMessages::kGraceSeconds + 0.5);
        EXPECT_EQ(g_heard, c.heard) << c.text;
        g_heard.clear();
    }
}

TEST_F(NetworkStartup, FailedThirdNetworkLoadsAreRetriedWithABackOff) {
    settings().adNetwork3.fill = {"fail"};
    startup();
    // Counted from the first load, the next come at about 2.5, 7 and 15.5 s; the one after would
    // fall near 32 s, outside the run.
    runFor(20.0);
    std::vector<double> at;
    for (const ServiceCall& c : ServiceLog::calls("AdNetwork3", "LoadRewarded")) at.push_back(c.time);
    // At the start, then 2 s, 4 s, 8 s after each failure (a load answers in 0.5 s).
    ASSERT_GE(at.size(), 3u);
    EXPECT_LE(at.size(), 5u) << "not a load after every failure at once";
    // Starts at 2 because comparing two gaps takes three times; the gaps grow as 2.5, 4.5, 8.5 s.
    for (size_t i = 2; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], at[i - 1] - at[i - 2]) << i;
}

}  // namespace
