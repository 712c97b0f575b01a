// The rewarded-video dispatcher: the network picked by the stored choice (with the rotation of
// 10), the fallbacks and toasts, and one outcome per request whatever order the networks tell
// it in; on the b_rewards fixture with all three networks simulated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AssignAdIds_WQ.h"
#include "ads/RewardMessages.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "game/ads/RewardedKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/services/ThirdAdNetwork.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

std::vector<std::string>& RewardProbe::heard() {
    static std::vector<std::string> h;
    return h;
}

PW_REGISTER(RewardProbe) {
    t.method("VideoWatches", &RewardProbe::VideoWatches)
        .method("RewardedVideoFailed", &RewardProbe::RewardedVideoFailed)
        .method("AdWatched", &RewardProbe::AdWatched);
}

}  // namespace pw

namespace {

using namespace pw;

class Rewarded : public pw::testkit::AdsRun {};

TEST_F(Rewarded, StoredChoicePicksTheNetworkAndTenRotatesSecondThirdFirst) {
    struct Case {
        int choice;
        std::vector<int> nets;  // the network of each request in turn; 0: none shown
    } cases[] = {
        {0, {1}}, {1, {2}}, {2, {3}}, {3, {2}}, {10, {2, 3, 1, 2}},
        {4, {0}}, {9, {0}}, {11, {0}}, {-1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(c.choice));
        TearDown();
        SetUp();
        start();
        PlayerPrefs::SetInt("rewarded_ads_sequence", c.choice);
        receiver();
        for (int want : c.nets) {
            const int before[] = {shown(1), shown(2), shown(3)};
            request();
            runFor(4.0);
            for (int n = 1; n <= 3; ++n) EXPECT_EQ(shown(n) - before[n - 1], n == want ? 1 : 0) << "network " << n;
            if (want) {
                EXPECT_EQ(heard().back(), "Receiver:VideoWatches");
            }
        }
        if (c.nets == std::vector<int>{0}) {
            EXPECT_TRUE(heard().empty()) << "an unknown choice says nothing";
            EXPECT_TRUE(toasts().empty());
        } else {
            EXPECT_EQ(heard().size(), c.nets.size()) << "one message per request";
        }
        EXPECT_EQ(WatchRewardedVideoAd_WQ::instance->rewardedAdsSequence, c.choice);
    }
}

TEST_F(Rewarded, ChainsFallBackInTheirOrderAndEndInOneFailure) {
    struct Case {
        int choice;
        bool ready1, ready2, ready3;
        int want;  // 0: no video anywhere
    } cases[] = {
        {0, false, true, true, 2},  {0, false, false, true, 3},  {1, true, false, true, 1},
        {1, false, false, true, 3}, {2, true, true, false, 2},   {2, true, false, false, 1},
        {0, false, false, false, 0}, {2, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.choice << " ready " << c.ready1 << c.ready2 << c.ready3);
        TearDown();
        SetUp();
        net(1).fill = {c.ready1 ? "fill" : "nofill"};
        net(2).fill = {c.ready2 ? "fill" : "nofill"};
        net(3).fill = {c.ready3 ? "fill" : "nofill"};
        start();
        PlayerPrefs::SetInt("rewarded_ads_sequence", c.choice);
        receiver();
        const int loads1 = ServiceLog::count("AdNetwork1", "rewarded.LoadAd");
        request();
        runFor(4.0);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(shown(n), n == c.want ? 1 : 0) << "network " << n;
        if (c.want) {
            EXPECT_EQ(heard(), said({"Receiver:VideoWatches"}));
            EXPECT_TRUE(toasts().empty());
        } else {
            EXPECT_EQ(heard(), said({"Receiver:RewardedVideoFailed"}));
            EXPECT_EQ(toasts(), said({"Sorry,No Video Available"}));
        }
        if (!c.ready1) {
            EXPECT_GT(ServiceLog::count("AdNetwork1", "rewarded.LoadAd"), loads1) << "an empty first network loads";
        }
    }
}

TEST_F(Rewarded, WithoutShowAdsOrOnASlowPingOnlyTheFirstNetworkIsTried) {
    struct Case {
        const char* how;
        bool showAds;
        int pingMs;
        bool firstReady;
        std::vector<std::string> toasts;
    } cases[] = {
        {"showAds off, first ready", false, 20, true, {}},
        {"showAds off, first empty", false, 20, false, {}},
        {"slow ping, first ready", true, 200, true, {"Sorry, Internet Seems to be slow."}},
        {"slow ping, first empty", true, 200, false, {"Sorry, Internet Seems to be slow."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        ServiceSettings::get().remoteValues["showAds"] = c.showAds;
        ServiceSettings::get().ping.ms = c.pingMs;
        net(1).fill = {c.firstReady ? "fill" : "nofill"};
        start();
        PlayerPrefs::SetInt("rewarded_ads_sequence", 1);  // the second network, were it asked
        receiver();
        const int loads1 = ServiceLog::count("AdNetwork1", "rewarded.LoadAd");
        request();
        runFor(4.0);
        EXPECT_EQ(shown(1), c.firstReady ? 1 : 0);
        EXPECT_EQ(shown(2) + shown(3), 0);
        EXPECT_EQ(ServiceLog::count("AdNetwork2", "IsReady") + ServiceLog::count("AdNetwork3", "IsRewardedReady"), 0);
        EXPECT_EQ(toasts(), c.toasts);
        // No video on the first network: a load, and no failure message.
        EXPECT_EQ(heard(), c.firstReady ? said({"Receiver:VideoWatches"}) : said({}));
        if (!c.firstReady) {
            EXPECT_GT(ServiceLog::count("AdNetwork1", "rewarded.LoadAd"), loads1);
        }
    }
}

TEST_F(Rewarded, WithoutReachabilityNothingIsAskedAndTheChildIsTold) {
    start();
    receiver();
    ServiceSettings::get().reachability = 0;
    const int pings = ServiceLog::count("Ping");
    request();
    runFor(4.0);
    EXPECT_EQ(ServiceLog::count("Ping"), pings);
    EXPECT_EQ(shownTotal(), 0);
    EXPECT_EQ(toasts(), said({"Sorry,No Internet Connection"}));
    EXPECT_TRUE(heard().empty());

    // Testing in the editor skips the check and goes to the second network, whose chain still
    // wants a connection.
    AssignAdIds_WQ::instance->TestingInEditor = true;
    request();
    EXPECT_EQ(toasts(), said({"Sorry,No Internet Connection", "Sorry,No Internet Connection"}));
    ServiceSettings::get().reachability = 2;
    request();
    runFor(4.0);
    EXPECT_EQ(shown(2), 1);
    EXPECT_EQ(heard(), said({"Receiver:VideoWatches"}));
}

TEST_F(Rewarded, EachRequestGetsOneOutcomeWhateverTheNetworkSaysAndInWhichOrder) {
    struct Case {
        const char* user;
        bool rewardFirst;
        double gap;  // between the reward and the stop
        std::vector<std::string> first, second, third;  // what the receiver hears per network
    } cases[] = {
        {"watch", true, 0.1, {"VideoWatches"}, {"VideoWatches"}, {"VideoWatches"}},
        // The stop before the reward, within the grace: still the reward only.
        {"watch", false, 0.5, {"VideoWatches"}, {"VideoWatches"}, {"VideoWatches"}},
        // A reward after the grace is too late: the failure stands, and nothing follows it.
        {"watch", false, 1.5, {"RewardedVideoFailed"}, {"VideoWatches"}, {"RewardedVideoFailed"}},
        {"close", true, 0.1, {"RewardedVideoFailed"}, {}, {"RewardedVideoFailed"}},
        {"skip", true, 0.1, {"RewardedVideoFailed"}, {}, {"RewardedVideoFailed"}},
        {"fail", true, 0.1, {"RewardedVideoFailed"}, {"RewardedVideoFailed"}, {"RewardedVideoFailed"}},
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(::testing::Message() << c.user << (c.rewardFirst ? "" : " stop first") << " gap " << c.gap
                                              << " network " << n);
            TearDown();
            SetUp();
            net(n).user = {c.user};
            net(n).rewardFirst = c.rewardFirst;
            net(n).stopGapSeconds = c.gap;
            start();
            PlayerPrefs::SetInt("rewarded_ads_sequence", n == 1 ? 0 : n == 2 ? 1 : 2);
            receiver();
            AudioListener::pause = true;
            request();
            runFor(6.0);
            ASSERT_EQ(shown(n), 1);
            const std::vector<std::string>& want = n == 1 ? c.first : n == 2 ? c.second : c.third;
            std::vector<std::string> got;
            for (const std::string& h : heard()) got.push_back(h.substr(h.find(':') + 1));
            EXPECT_EQ(got, want);
            EXPECT_FALSE(RewardMessages::pending());
            if (!want.empty()) {
                EXPECT_FALSE(AudioListener::pause) << "the outcome ends the audio pause";
            }
            const bool failToast = n == 2 && std::string(c.user) == "fail";
            EXPECT_EQ(toasts(), failToast ? said({"Rewarded Ad Failed"}) : said({}));
        }
    }
}

TEST_F(Rewarded, NothingReachesTheReceiverUnlessItsRequestIsShowing) {
    net(1).fill = {"fill", "fill", "fail"};  // interstitial, rewarded, then the reload after the reward fails
    start();
    GameObject* r = receiver();
    // Load failures and stray events with no request pending.
    ThirdAdNetwork::Emit("LOADFAILED");
    ThirdAdNetwork::Emit("VIDEOSTOPPED");
    ThirdAdNetwork::Emit("REWARDAPPROVEDINFO|1");
    runFor(1.0);
    EXPECT_TRUE(heard().empty());

    // A second-network video: the third network's events meanwhile are not its outcome.
    PlayerPrefs::SetInt("rewarded_ads_sequence", 1);
    net(2).user = {"skip"};
    request();
    frame();
    ThirdAdNetwork::Emit("REWARDAPPROVEDINFO|1");
    ThirdAdNetwork::Emit("VIDEOSTOPPED");
    runFor(4.0);
    EXPECT_TRUE(heard().empty()) << "a skip says nothing, and the third network is not showing";

    // The first network rewards, then its reload fails: one reward, nothing after.
    PlayerPrefs::SetInt("rewarded_ads_sequence", 0);
    request();
    runFor(5.0);
    EXPECT_EQ(heard(), said({"Receiver:VideoWatches"}));

    // A receiver gone before the result: nothing, and no fault.
    PlayerPrefs::SetInt("rewarded_ads_sequence", 1);
    net(2).user = {"watch"};
    request();
    Destroy(r);
    runFor(4.0);
    EXPECT_EQ(heard().size(), 1u);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

}  // namespace
