// The interstitial facade over the three simulated networks: the "showAds", reachability and
// ping gates, the placement's choice or the rotation, the fallback chains, the counters, and a
// request refused while a ping runs leaving the running one's placement alone.
#include "AdsCoreKit.h"

using namespace adskit;

namespace {

// A table row or test here sets the gates and the networks' fills, starts the ad objects, sends a
// request through CallingAdsThroughAssignIds and then reads three things: which network showed,
// the holder's two counters and the service log. The settings go in before the start-up because
// the networks load during it.
class Facade : public ::testing::Test {
protected:
    // The table tests call this again for each case with no TearDown in between, so it has to
    // clear whatever the previous case left.
    void SetUp() override { resetAll(); }
    void TearDown() override { Engine::get().reset(); }
};

// A case that writes {} has all three networks filled; {false, true, true} leaves only the first
// without an ad.
struct Ready {
    bool first = true, second = true, third = true;
};

// The start-up with each network's interstitial filled or not, given time to load.
Startup readyStartup(Ready r) {
    settings().adNetwork1.fill = {r.first ? "fill" : "nofill"};
    settings().adNetwork2.fill = {r.second ? "fill" : "nofill"};
    settings().adNetwork3.fill = {r.third ? "fill" : "nofill"};
    Startup s = startup();
    // The networks load over engine time, so a request made straight after the start-up could find
    // a filled network not ready yet.
    runFor(1.5);
    return s;
}

// The rows pin down the order of each fallback chain. Choice 0 tries the first, third and second
// network: with only the first unfilled the third shows, though the second is ready too. Choices 1
// and 2 fall to the third and the second. Choice 3 tries the first and then the second, even with
// the third ready.
TEST_F(Facade, GatesChoicesAndChains) {
    struct Case {
        const char* what;
        Adspref placement;
        // When set, the flag overrides the placement. Its two rows pass the placement that is not
        // served, so the network shown proves that the counter decided.
        bool oneToOne;
        bool showAds;
        int reach;
        // 120 is the first round trip the check calls too slow, as it accepts up to 119 ms.
        int pingMs;
        Ready ready;
        // The marker for "not stored" is -100 because -1 is itself a stored value under test.
        int selection;   // stored "selection_ads_sequence"; -100: not stored
        // The rotation goes by this counter's parity: 1 gives the second network, 2 gives the
        // third.
        int startVideo;  // videoAdsCounter before
        // Read only under oneToOne in these rows: odd serves Selection, even serves Menu.
        int startInter;  // interAdsCounter before
        int shownBy;     // 0 none, else the network that showed
        // Goes up by one once a request has passed all the gates, even if no network then shows.
        // It stays at 1 with "showAds" off, unreachable or on a slow ping.
        int interAfter;
        // Moves only when the rotation picks the network; JustStatic and Selection leave it alone.
        int videoAfter;
        // False where an earlier gate has already decided, so those requests must not cost a ping.
        bool pinged;
    } cases[] = {
        {"showAds off: first network only", Adspref::Selection, false, false, 2, 20, {}, 1, 1, 1, 1, 1, 1, false},
        {"showAds off, first not ready", Adspref::Menu, false, false, 2, 20, {false, true, true}, 1, 1, 1, 0, 1, 1, false},
        {"unreachable: nothing", Adspref::Selection, false, true, 0, 20, {}, 1, 1, 1, 0, 1, 1, false},
        {"slow ping: first if ready", Adspref::Menu, false, true, 2, 120, {}, 1, 1, 1, 1, 1, 1, true},
        {"slow ping, first not ready", Adspref::Menu, false, true, 2, 120, {false, true, true}, 1, 1, 1, 0, 1, 1, true},
        {"JustStatic ignores the choice", Adspref::JustStatic, false, true, 2, 20, {}, 2, 1, 1, 1, 2, 1, true},
        {"JustStatic, first not ready", Adspref::JustStatic, false, true, 2, 20, {false, true, true}, 2, 1, 1, 0, 2, 1, true},
        {"Selection 0", Adspref::Selection, false, true, 2, 20, {}, 0, 1, 1, 1, 2, 1, true},
        {"Selection 1", Adspref::Selection, false, true, 2, 20, {}, 1, 1, 1, 2, 2, 1, true},
        {"Selection 2", Adspref::Selection, false, true, 2, 20, {}, 2, 1, 1, 3, 2, 1, true},
        {"Selection 3: first first", Adspref::Selection, false, true, 2, 20, {}, 3, 1, 1, 1, 2, 1, true},
        {"Selection 3, first not ready", Adspref::Selection, false, true, 2, 20, {false, true, true}, 3, 1, 1, 2, 2, 1, true},
        {"Selection 4: nothing", Adspref::Selection, false, true, 2, 20, {}, 4, 1, 1, 0, 2, 1, true},
        {"Selection -1: nothing", Adspref::Selection, false, true, 2, 20, {}, -1, 1, 1, 0, 2, 1, true},
        {"Selection from the holder's field", Adspref::Selection, false, true, 2, 20, {}, -100, 1, 1, 1, 2, 1, true},
        {"first chain falls to second", Adspref::Selection, false, true, 2, 20, {false, true, false}, 0, 1, 1, 2, 2, 1, true},
        {"first chain falls to third", Adspref::Selection, false, true, 2, 20, {false, true, true}, 0, 1, 1, 3, 2, 1, true},
        {"second chain falls to third", Adspref::Selection, false, true, 2, 20, {false, false, true}, 1, 1, 1, 3, 2, 1, true},
        {"third chain falls to second", Adspref::Selection, false, true, 2, 20, {false, true, false}, 2, 1, 1, 2, 2, 1, true},
        {"no network has an ad", Adspref::Selection, false, true, 2, 20, {false, false, false}, 3, 1, 1, 0, 2, 1, true},
        {"Menu rotation starts with the second", Adspref::Menu, false, true, 2, 20, {}, 0, 1, 1, 2, 2, 2, true},
        {"GameEnd on an even counter: third", Adspref::GameEnd, false, true, 2, 20, {}, 0, 2, 1, 3, 2, 3, true},
        {"GamePause rotation", Adspref::GamePause, false, true, 2, 20, {}, 0, 1, 1, 2, 2, 2, true},
        {"oneToOne, odd counter: Selection", Adspref::Menu, true, true, 2, 20, {}, 2, 1, 1, 3, 2, 1, true},
        {"oneToOne, even counter: Menu", Adspref::Selection, true, true, 2, 20, {}, 2, 1, 2, 2, 3, 2, true},
    };
    for (const Case& c : cases) {
        SetUp();
        remote("showAds", c.showAds);
        settings().reachability = c.reach;
        settings().ping.ms = c.pingMs;
        Startup s = readyStartup(c.ready);
        // The field holds 0 while the store holds the row's choice, so the "Selection 2" row
        // passes only if the store wins. With nothing stored, the field's 0 leads to the first
        // network.
        s.holder->selection_ads_sequence = 0;
        if (c.selection != -100) PlayerPrefs::SetInt("selection_ads_sequence", c.selection);
        s.holder->videoAdsCounter = c.startVideo;
        s.holder->interAdsCounter = c.startInter;
        ServiceLog::clear();
        s.facade->CallingAdsThroughAssignIds(c.placement, c.oneToOne);
        // The network is chosen in the ping's answer, so frames have to run before anything is
        // counted.
        frame(3);
        // All three counts are compared, so a request that shows two ads fails as surely as one
        // that shows the wrong one.
        EXPECT_EQ(firstShown(), c.shownBy == 1 ? 1 : 0) << c.what;
        EXPECT_EQ(secondShown(), c.shownBy == 2 ? 1 : 0) << c.what;
        EXPECT_EQ(thirdShown(), c.shownBy == 3 ? 1 : 0) << c.what;
        EXPECT_EQ(s.holder->interAdsCounter, c.interAfter) << c.what;
        EXPECT_EQ(s.holder->videoAdsCounter, c.videoAfter) << c.what;
        EXPECT_EQ(ServiceLog::count("Ping", "Start") > 0, c.pinged) << c.what;
        EXPECT_EQ(Log::count(LogLevel::Error), 0) << c.what;
    }
}

TEST_F(Facade, AFirstNetworkMissLeavesALoadUnderWayAndAThirdMissAPreload) {
    remote("showAds", true);
    Startup s = readyStartup({false, false, false});
    PlayerPrefs::SetInt("selection_ads_sequence", 0);
    // Drops the loads made by the start-up, leaving only those the missed request causes. Choice 0
    // passes through the whole first chain here, as nothing is filled.
    ServiceLog::clear();
    s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
    frame(3);
    EXPECT_GE(ServiceLog::count("AdNetwork1", "interstitial.LoadAd"), 1);
    EXPECT_EQ(ServiceLog::count("AdNetwork3", "PreloadInterstitial"), 1);
    for (const ServiceCall& c : ServiceLog::calls("AdNetwork1", "interstitial.LoadAd"))
        EXPECT_TRUE(c.args["childDirected"].get<bool>());
}

TEST_F(Facade, ARefusedRequestLeavesTheRunningOneAlone) {
    remote("showAds", true);
    // Keeps the first request waiting for its ping long enough for the second one to arrive in
    // between.
    settings().ping.seconds = 0.3;
    Startup s = readyStartup({});
    PlayerPrefs::SetInt("selection_ads_sequence", 1);
    ServiceLog::clear();
    s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
    frame();
    s.facade->AdsType = Adspref::Selection;  // what the running request serves
    // Differs from the running request in both placement and flag, so either one leaking into the
    // facade would show in the next two checks.
    s.facade->CallingAdsThroughAssignIds(Adspref::GamePause, true);
    EXPECT_EQ(s.facade->AdsType, Adspref::Selection);
    EXPECT_FALSE(s.facade->oneToOne);
    runFor(1.0);
    EXPECT_EQ(secondShown(), 1) << "the running request's choice, the second network";
    EXPECT_EQ(thirdShown() + firstShown(), 0);
    // Had GamePause been served, the rotation would have raised this to 2.
    EXPECT_EQ(s.holder->videoAdsCounter, 1) << "the refused GamePause never reached the rotation";
    EXPECT_EQ(s.holder->interAdsCounter, 2);
    EXPECT_EQ(ServiceLog::count("Ping", "Start"), 1);
}

TEST_F(Facade, OneToOneServesSelectionThenMenu) {
    remote("showAds", true);
    Startup s = readyStartup({});
    PlayerPrefs::SetInt("selection_ads_sequence", 2);
    ServiceLog::clear();
    // The counter is 1, which is odd: Selection is served and the stored 2 picks the third
    // network. That leaves the counter at 2, so the next request serves Menu, and the rotation,
    // still at 1, picks the second network.
    s.facade->CallingAdsThroughAssignIds(Adspref::GamePause, true);
    frame(3);
    EXPECT_EQ(s.facade->AdsType, Adspref::Selection);
    EXPECT_EQ(thirdShown(), 1);
    runFor(5.0);  // the ad closes and the third network preloads again
    s.facade->CallingAdsThroughAssignIds(Adspref::GamePause, true);
    frame(3);
    EXPECT_EQ(s.facade->AdsType, Adspref::Menu);
    EXPECT_EQ(secondShown(), 1) << "the rotation's first step is the second network";
    EXPECT_EQ(s.holder->interAdsCounter, 3);
    EXPECT_EQ(s.holder->videoAdsCounter, 2);
}

TEST_F(Facade, EveryNetworksInterstitialEndsTheAudioPauseWithIt) {
    // Choices 0, 1 and 2 lead with the first, second and third network, so each one's closing path
    // is run.
    for (int choice : {0, 1, 2}) {
        SetUp();
        remote("showAds", true);
        for (AdNetworkScript* n : {&settings().adNetwork1, &settings().adNetwork2, &settings().adNetwork3}) {
            n->pausesAudio = true;
            n->user = {"close"};
        }
        Startup s = readyStartup({});
        PlayerPrefs::SetInt("selection_ads_sequence", choice);
        s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
        frame(3);
        // Checked while the ad is up; without it the later check would also pass if the audio had
        // never been paused.
        EXPECT_TRUE(AudioListener::pause) << choice;
        runFor(3.0);
        EXPECT_FALSE(AudioListener::pause) << choice;
        EXPECT_EQ(Time::timeScale(), 1.0f) << choice;
    }
}

TEST_F(Facade, WithNoCheckInTheSceneTheRequestIsDroppedWithAWarning) {
    remote("showAds", true);
    Startup s = readyStartup({});
    // The frame after Destroy lets the removal take effect before the request looks for the check.
    Destroy(s.check);
    frame();
    ServiceLog::clear();
    s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
    frame(3);
    EXPECT_EQ(firstShown() + secondShown() + thirdShown(), 0);
    EXPECT_GE(Log::count(LogLevel::Warning), 1);
    // A dropped request is not counted, so the alternation under oneToOne keeps its place.
    EXPECT_EQ(s.holder->interAdsCounter, 1);
}

}  // namespace
