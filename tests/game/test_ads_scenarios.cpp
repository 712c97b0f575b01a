// The shipped game's ads played headless from build index 0 by tests/scenarios/ads_*.json: an
// offline start that never waits on a network, the room-change pacing of interstitials, videos that
// open the study room's locked toys for good, and failed and skipped videos that give nothing.
#include <string>
#include <vector>

#include "ShippedScenario.h"
#include "platform/services/ServiceSettings.h"

using namespace shipped;

namespace {

class AdsScenario : public ShippedScenario {
protected:
    const char* folderName() const override { return "pw_ads_scenarios"; }
    // A run with --services leaves its settings behind in this process: later runs start from the
    // shipped file again.
    void TearDown() override {
        ShippedScenario::TearDown();
        pw::ServiceSettings::load(std::string(PW_ASSETS_DIR) + "/services.json");
    }

    // The arguments of every recorded call of `service` / `op` up to the dump.
    static std::vector<json> calls(const json& dump, const std::string& service, const std::string& op) {
        std::vector<json> out;
        for (const json& c : dump["services"]["calls"])
            if (c["service"] == service && c["op"] == op) out.push_back(c["args"]);
        return out;
    }
    static int shows(const json& dump, const std::string& service, const std::string& op) {
        int n = 0;
        for (const json& a : calls(dump, service, op)) n += a.value("shown", false) ? 1 : 0;
        return n;
    }
    static int pref(const json& dump, const std::string& key) {
        return dump["prefs"].contains(key) ? dump["prefs"][key]["value"].get<int>() : 0;
    }
    static std::string adOnScreen(const json& dump) { return dump["serviceState"]["fullScreenAd"]; }
    static std::string scene(const json& dump) { return dump["scene"]["name"]; }
    static int toasts(const json& dump, const std::string& text) {
        int n = 0;
        for (const json& a : calls(dump, "Toast", "Show")) n += a["text"] == text ? 1 : 0;
        return n;
    }
    // A run may warn (a request dropped offline is worth a line), but nothing faults or errs.
    static void expectNoFault(const json& dumps) {
        for (const json& d : dumps) {
            EXPECT_EQ(d["faults"], 0) << d["at"];
            for (const json& l : d["log"]) EXPECT_NE(l["level"], "error") << d["at"] << ": " << l["text"];
        }
    }
};

}  // namespace

TEST_F(AdsScenario, OfflineStartReachesTheMenuOnTimeAndShowsNoAd) {
    const std::string services = scenario("ads_offline.services.json").string();
    const json dumps = play(scenario("ads_offline_start.json"), "37", "20.9,30,33,36.5", {"--services", services});
    expectNoFault(dumps);
    EXPECT_EQ(scene(at(dumps, 20.9)), "Main Menu") << "no network, ping or remote answer is waited for";
    EXPECT_EQ(scene(at(dumps, 30)), "hall way");
    EXPECT_EQ(scene(at(dumps, 33)), "play room");
    EXPECT_EQ(scene(at(dumps, 36.5)), "hall way");
    for (const json& d : dumps) {
        EXPECT_EQ(adOnScreen(d), "") << d["at"];
        EXPECT_FALSE(d["serviceState"]["banner"]["visible"].get<bool>()) << d["at"];
        for (const char* net : {"AdNetwork1", "AdNetwork2", "AdNetwork3"})
            for (const char* op : {"interstitial.Show", "rewarded.Show", "Show", "ShowInterstitial", "ShowRewarded"})
                EXPECT_EQ(shows(d, net, op), 0) << net << " " << op << " at " << d["at"];
    }
}

TEST_F(AdsScenario, RoomChangesAfterThirtySecondsPaceTwoStaticInterstitialsThenTheSecondNetwork) {
    const json dumps = play(scenario("ads_pacing.json"), "108", "33,35,37.5,68,70.5,103,105.5");
    expectNoFault(dumps);
    auto requests = [&](double t) {
        std::vector<std::string> out;
        for (const json& a : calls(at(dumps, t), "Ads", "Interstitial")) out.push_back(a["placement"]);
        return out;
    };
    // The first change after 30 s only counts; the second asks for a picture interstitial.
    EXPECT_TRUE(requests(33).empty());
    EXPECT_EQ(requests(35), std::vector<std::string>{"JustStatic"});
    EXPECT_EQ(shows(at(dumps, 35), "AdNetwork1", "interstitial.Show"), 1);
    EXPECT_EQ(adOnScreen(at(dumps, 35)), "Interstitial ad");
    EXPECT_EQ(adOnScreen(at(dumps, 37.5)), "") << "the stand-in leaves with the ad";
    // The stopwatch started again at the request: nothing before another 30 s have passed.
    EXPECT_EQ(requests(68).size(), 1u);
    EXPECT_EQ(requests(70.5), (std::vector<std::string>{"JustStatic", "JustStatic"}));
    EXPECT_EQ(shows(at(dumps, 70.5), "AdNetwork1", "interstitial.Show"), 2);
    // The sixth change goes to the second network's default placement.
    EXPECT_EQ(shows(at(dumps, 103), "AdNetwork2", "Show"), 0);
    EXPECT_EQ(requests(105.5), (std::vector<std::string>{"JustStatic", "JustStatic", "Selection"}));
    const std::vector<json> second = calls(at(dumps, 105.5), "AdNetwork2", "Show");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["placement"], "");
    EXPECT_TRUE(second[0]["shown"].get<bool>());
    EXPECT_EQ(shows(at(dumps, 105.5), "AdNetwork1", "interstitial.Show"), 2) << "the sixth is the second network's";
    for (const json& d : dumps) EXPECT_FALSE(d["prefs"].contains("StudyTeddyUnlock")) << "a pacing ad unlocks nothing";
}

TEST_F(AdsScenario, WatchedVideosOpenTheStudyRoomsToysAndTheyStayOpenAfterARestart) {
    const json dumps = play(scenario("ads_rewarded_unlock.json"), "73", "33.5,35.5,37,40.5,45,48,53,56.5,59,61.5,66,72");
    expectNoFault(dumps);
    ASSERT_EQ(scene(at(dumps, 33.5)), "study room");
    EXPECT_FALSE(shown(at(dumps, 33.5), "VideoPopup")) << "the popup hides itself at the start";
    for (const char* lock : {"StudyTeddyUnlock", "StudyBunnyUnlock", "StudyBallUnlock"})
        EXPECT_TRUE(shown(at(dumps, 33.5), lock)) << lock;

    // The teddy's lock asks first; the video watched to the end opens it for good.
    EXPECT_TRUE(shown(at(dumps, 35.5), "VideoPopup"));
    EXPECT_EQ(adOnScreen(at(dumps, 37)), "Rewarded video ad");
    const json& teddy = at(dumps, 40.5);
    EXPECT_EQ(adOnScreen(teddy), "");
    EXPECT_FALSE(shown(teddy, "StudyTeddyUnlock"));
    EXPECT_FALSE(shown(teddy, "VideoPopup")) << "the reward closes the popup";
    EXPECT_EQ(pref(teddy, "StudyTeddyUnlock"), 1);
    EXPECT_TRUE(shown(teddy, "StudyBunnyUnlock"));

    // Two videos for the bunny: one reward each, the count shown after the first.
    EXPECT_EQ(adOnScreen(at(dumps, 45)), "Rewarded video ad");
    const json& once = at(dumps, 48);
    EXPECT_EQ(pref(once, "StudyBunnyUnlock"), 1);
    EXPECT_EQ(text(once, "StudyBunnyCount"), "1/2");
    EXPECT_TRUE(shown(once, "StudyBunnyUnlock"));
    EXPECT_EQ(adOnScreen(at(dumps, 53)), "Rewarded video ad");
    const json& twice = at(dumps, 56.5);
    EXPECT_EQ(pref(twice, "StudyBunnyUnlock"), 2) << "a reward is granted once per video";
    EXPECT_FALSE(shown(twice, "StudyBunnyUnlock"));
    EXPECT_EQ(pref(twice, "StudyTeddyUnlock"), 1) << "only the lock that asked is rewarded";

    // The ball's lock opens once its own interstitial has been seen.
    EXPECT_EQ(adOnScreen(at(dumps, 59)), "Interstitial ad");
    EXPECT_FALSE(shown(at(dumps, 61.5), "StudyBallUnlock"));

    // The reward button hands out the wrapped pinwheel and goes.
    EXPECT_FALSE(shown(at(dumps, 61.5), "StudyGiftToyItem"));
    EXPECT_EQ(adOnScreen(at(dumps, 66)), "Rewarded video ad");
    const json& gift = at(dumps, 72);
    EXPECT_EQ(pref(gift, "study_gift_toy"), 1);
    EXPECT_TRUE(shown(gift, "StudyGiftToyItem"));
    EXPECT_FALSE(shown(gift, "StudyGiftReward"));
    EXPECT_FALSE(shown(gift, "VideoPopup"));
    EXPECT_EQ(pref(gift, "StudyBunnyUnlock"), 2) << "only the button that asked is rewarded";

    // The next start, on the same data folder: the teddy, the bunny and the ball are simply there.
    const json again = play(scenario("ads_reopen.json"), "3", "2", {"--scene", "study room"});
    const json& reopened = at(again, 2);
    for (const char* lock : {"StudyTeddyUnlock", "StudyBunnyUnlock", "StudyBallUnlock"})
        EXPECT_FALSE(shown(reopened, lock)) << lock;
    EXPECT_EQ(pref(reopened, "StudyTeddyUnlock"), 1);
    EXPECT_TRUE(shown(reopened, "StudyGiftToyItem"));
    EXPECT_EQ(adOnScreen(reopened), "");
}

TEST_F(AdsScenario, FailedAndSkippedVideosGrantNothing) {
    const json dumps = play(scenario("ads_rewarded_nothing.json"), "50", "35.5,38,40.5,42,44.5,47,49.5");
    expectNoFault(dumps);
    // A video that fails to play: the failure is told once, the lock and the popup stay.
    const std::vector<json> first = calls(at(dumps, 38), "AdNetwork1", "rewarded.Show");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back()["user"], "fail");
    const json& failed = at(dumps, 40.5);
    EXPECT_TRUE(shown(failed, "StudyTeddyUnlock"));
    EXPECT_TRUE(shown(failed, "VideoPopup"));
    EXPECT_EQ(pref(failed, "StudyTeddyUnlock"), 0);
    EXPECT_EQ(toasts(failed, "Rewarded Video Ad Failed"), 1);
    EXPECT_FALSE(shown(at(dumps, 42), "VideoPopup")) << "its cross closes the popup";

    // With the remote switch on and the second network chosen, a video skipped half way.
    EXPECT_TRUE(shown(at(dumps, 44.5), "VideoPopup"));
    const std::vector<json> second = calls(at(dumps, 47), "AdNetwork2", "Show");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back()["placement"], "rewardedVideo");
    EXPECT_EQ(second.back()["user"], "skip");
    for (double t : {47.0, 49.5}) {
        const json& d = at(dumps, t);
        EXPECT_TRUE(shown(d, "StudyTeddyUnlock")) << t;
        EXPECT_TRUE(shown(d, "VideoPopup")) << "a skip sends no message, so the popup stays; " << t;
        EXPECT_EQ(pref(d, "StudyTeddyUnlock"), 0) << t;
        EXPECT_EQ(adOnScreen(d), "") << t;
    }
    EXPECT_EQ(toasts(at(dumps, 49.5), "Rewarded Video Ad Failed"), 1) << "a skip is no failure either";
}
