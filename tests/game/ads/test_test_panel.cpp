// The ad test panel, pressed by method name as its buttons are bound: a network with nothing
// ready shows nothing (the first network's interstitial button starts a load), a test video
// grants nothing, and the panel button toggles its panel.
#include <string>
#include <vector>

#include "AdsCoreKit.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "ads/test.h"
#include "platform/core/Registry.h"

using namespace adskit;

namespace {

// Shared by both probe methods, so one check for zero covers either message. SetUp puts it back to
// 0, because a count left by one case would show up in the next.
int g_rewards = 0;

struct PanelRewardProbe : Component {
    void VideoWatches() { ++g_rewards; }
    void AdWatched() { ++g_rewards; }
};

}  // namespace

// SendMessage looks a method up by its name, so both names are registered here. Without them no
// grant could reach the probe, and the zero expected later would prove nothing.
PW_REGISTER(PanelRewardProbe) {
    t.method("VideoWatches", &PanelRewardProbe::VideoWatches).method("AdWatched", &PanelRewardProbe::AdWatched);
}

namespace {

class TestPanel : public ::testing::Test {
protected:
    // Runs once from the framework and again by hand at the top of each looped case, so it has to
    // clear whatever the case before left behind.
    void SetUp() override {
        resetAll();
        g_rewards = 0;
    }
    void TearDown() override { Engine::get().reset(); }
    GameObject* panel = nullptr;
    test* buttons = nullptr;
    void make() {
        panel = GameObject::Create("AdTestPanel");
        GameObject* go = GameObject::Create("AdTest");
        buttons = go->AddComponent<test>();
        // The panel is an object of its own, so hiding it leaves the object that carries the
        // buttons able to take the next press.
        buttons->adCaller = panel;
    }
    void press(const char* method) { buttons->gameObject()->SendMessage(method); }
    // The three helpers do not cover the rewarded shows of networks 1 and 3, so those are added
    // here. Counting one twice would turn the expected total of 1 into 2.
    static int shownAnywhere() {
        return firstShown() + secondShown() + thirdShown() + count("AdNetwork1", "rewarded.Show", "shown", true) +
               count("AdNetwork3", "ShowRewarded", "shown", true);
    }
};

const char* const kShowButtons[] = {"ShowFirstInterstitial", "ShowFirstRewarded", "ShowThirdInterstitial",
                                    "ShowThirdRewarded",     "ShowSecondDefault", "ShowSecondRewarded"};

TEST_F(TestPanel, NothingReadyShowsNothingAndTheFirstInterstitialButtonLoads) {
    // Set before startup, so that the loads begun there already find no ad.
    for (AdNetworkScript* n : {&settings().adNetwork1, &settings().adNetwork2, &settings().adNetwork3}) n->fill = {"nofill"};
    startup(ShowBannerEnum::hideBanner);
    make();
    runFor(1.5);
    // Drops the calls made during startup; the single interstitial load counted below can then
    // come only from the button.
    ServiceLog::clear();
    for (const char* b : kShowButtons) press(b);
    press("ShowFirstBanner");
    frame(3);
    EXPECT_EQ(shownAnywhere(), 0);
    // Stricter than the total above: the second network must not even be asked to show.
    EXPECT_EQ(ServiceLog::count("AdNetwork2", "Show"), 0);
    EXPECT_EQ(ServiceLog::count("AdNetwork1", "interstitial.LoadAd"), 1);
    EXPECT_EQ(ServiceLog::count("AdNetwork1", "rewarded.LoadAd"), 0) << "the rewarded test starts no load";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(TestPanel, EachButtonShowsItsOwnNetworksAdWhenReady) {
    struct Case {
        const char* button;
        const char* service;
        const char* op;
    } cases[] = {
        {"ShowFirstInterstitial", "AdNetwork1", "interstitial.Show"},
        {"ShowFirstRewarded", "AdNetwork1", "rewarded.Show"},
        {"ShowThirdInterstitial", "AdNetwork3", "ShowInterstitial"},
        {"ShowThirdRewarded", "AdNetwork3", "ShowRewarded"},
        {"ShowSecondDefault", "AdNetwork2", "Show"},
        {"ShowSecondRewarded", "AdNetwork2", "Show"},
    };
    for (const Case& c : cases) {
        SetUp();
        startup(ShowBannerEnum::hideBanner);
        make();
        // Gives the networks time to load. The log is cleared only after that, so the counts below
        // belong to the press alone.
        runFor(3.0);
        ServiceLog::clear();
        press(c.button);
        frame(2);
        EXPECT_EQ(count(c.service, c.op, "shown", true), 1) << c.button;
        // The line above proves the right ad appeared; this total proves no other network showed
        // one as well.
        EXPECT_EQ(shownAnywhere(), 1) << c.button;
    }
}

TEST_F(TestPanel, ATestVideoGrantsNothingWhateverItsEnd) {
    struct Case {
        const char* user;
        const char* line;
    } cases[] = {{"watch", "Ad Finished. Rewarding player..."}, {"skip", "Ad Skipped"}, {"fail", "Ad failed"}};
    for (const Case& c : cases) {
        SetUp();
        for (AdNetworkScript* n : {&settings().adNetwork1, &settings().adNetwork2, &settings().adNetwork3}) n->user = {c.user};
        startup(ShowBannerEnum::hideBanner);
        make();
        GameObject* receiver = GameObject::Create("Receiver");
        receiver->AddComponent<PanelRewardProbe>();
        // Makes the probe the current reward receiver, so a grant sent by mistake would be
        // counted.
        WatchRewardedVideoAd_WQ::callBackObject = receiver;
        runFor(3.0);
        press("ShowSecondRewarded");
        press("ShowFirstRewarded");
        press("ShowThirdRewarded");
        runFor(6.0);
        // Three videos are started, yet the line is expected once: the three together write it a
        // single time.
        EXPECT_EQ(logCount(c.line), 1) << c.user;
        EXPECT_EQ(g_rewards, 0) << c.user;
    }
}

// Needs no ad startup, since toggling touches only the panel object. The first press hides it, the
// second shows it, and with no panel assigned a press must leave a warning.
TEST_F(TestPanel, ThePanelButtonTogglesItsPanel) {
    make();
    press("TestInterstitial");
    EXPECT_FALSE(panel->activeSelf());
    press("TestInterstitial");
    EXPECT_TRUE(panel->activeSelf());
    buttons->adCaller = nullptr;
    press("TestInterstitial");
    EXPECT_GE(Log::count(LogLevel::Warning), 1);
}

}  // namespace
