// Room-change pacing over game time, through the real facade: changes count from 30 s after the
// last paced request; the 2nd and 4th counted ask for a static interstitial, the 6th goes
// straight to the second network's chain, "showAds" or not, online or not.
#include "AdsCoreKit.h"
#include "ads/ads_sequence.h"
#include "ads/timer.h"

using namespace adskit;

namespace {

class Pacing : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { Engine::get().reset(); }
};

TEST_F(Pacing, StaticAtTheSecondAndFourthAndTheSecondNetworkAtTheSixth) {
    startup();
    GameObject::Create("timer")->AddComponent<timer>();
    auto* pacing = GameObject::Create("ad_sequence")->AddComponent<ads_sequence>();
    struct Step {
        double at;   // game time of the change
        int counter;  // ads_counter after it
        int first, second;  // interstitials shown so far by the first and second networks
    } steps[] = {
        {10, 0, 0, 0}, {29, 0, 0, 0},                   // within the first 30 s nothing counts
        {31, 1, 0, 0}, {31.5, 2, 1, 0}, {32, 2, 1, 0},  // the stopwatch restarts at the ad
        {61, 2, 1, 0}, {62, 3, 1, 0}, {62.2, 4, 2, 0},  // restarted at 31.5: counts again from 61.5
        {91, 4, 2, 0}, {93, 5, 2, 0}, {93.1, 0, 2, 1},
        {94, 0, 2, 1},
    };
    for (const Step& st : steps) {
        Engine::get().runUntil(st.at, 0.02);
        pacing->checking_counter();
        frame();
        EXPECT_EQ(pacing->ads_counter, st.counter) << "change at " << st.at;
        EXPECT_EQ(firstShown(), st.first) << "change at " << st.at;
        EXPECT_EQ(secondShown(), st.second) << "change at " << st.at;
    }
    EXPECT_EQ(ServiceLog::count("Ping", "Start"), 0) << "showAds is off: no check";
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(Pacing, TheSixthReachesTheSecondNetworkOfflineAndWithShowAdsOff) {
    settings().reachability = 0;
    startup();
    runFor(1.5);
    auto* pacing = GameObject::Create("ad_sequence")->AddComponent<ads_sequence>();
    pacing->ads_counter = 5;
    timer::targetTime = 30.0f;  // no timer component: the stopwatch stands where it is
    ServiceLog::clear();
    pacing->checking_counter();
    EXPECT_EQ(pacing->ads_counter, 0);
    EXPECT_GE(count("AdNetwork2", "IsReady", "placement", ""), 1);
    EXPECT_TRUE(timer::reset.get());
    EXPECT_FALSE(timer::chk.get());
    // Without a timer the restart waits, so every change still counts.
    pacing->checking_counter();
    EXPECT_EQ(pacing->ads_counter, 1);
}

TEST_F(Pacing, AMissingFacadeSkipsTheAdAndStillRestartsTheStopwatch) {
    Startup s = startup(ShowBannerEnum::hideBanner, false);
    s.holder->adCaller = nullptr;
    auto* pacing = GameObject::Create("ad_sequence")->AddComponent<ads_sequence>();
    pacing->ads_counter = 1;
    timer::targetTime = 40.0f;
    pacing->checking_counter();
    EXPECT_EQ(pacing->ads_counter, 2);
    EXPECT_TRUE(timer::reset.get());
    EXPECT_GE(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

}  // namespace
