// The ad configuration holder: creation from scene data and the store, the retention report
// ("StartDate" once, days since, a corrupt one written anew), the remote refresh 3 s in and its
// gating, and the banner calls.
#include <cstdlib>

#include "AdsCoreKit.h"
#include "ads/AdBanner.h"
#include "platform/core/DateTime.h"
#include "support/FixtureRun.h"

using namespace adskit;

namespace {

// Picks the retention reports out of all the custom events and returns the days, which are sent as
// text. A negative nth takes the latest report, so after a second start the newer one is read. An
// nth past the end throws from at().
double retentionDays(int nth = -1) {
    auto events = ServiceLog::calls("Analytics", "CustomEvent");
    std::vector<ServiceCall> mine;
    for (const ServiceCall& c : events)
        if (c.args["name"] == "Self Retention") mine.push_back(c);
    EXPECT_FALSE(mine.empty());
    // EXPECT_FALSE records the failure but does not leave the function, and ASSERT cannot be used
    // where a value is returned. This return keeps back() off an empty vector.
    if (mine.empty()) return -1;
    const ServiceCall& c = nth < 0 ? mine.back() : mine.at(size_t(nth));
    EXPECT_EQ(c.args["parameters"].size(), 1u);
    return std::atof(c.args["parameters"]["AssignAdIds"].get<std::string>().c_str());
}

// Loads the holder from a scene, so its starting values are scene data. The Holder tests further
// down build it through the kit's startup() instead.
class HolderFromScene : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_ads_holder");
        adskit::resetAll();
        startPlatform("ads/a_startup");
    }
    // Kept out of SetUp so that a test can fill the store first; the holder reads it while it is
    // being created.
    void start() {
        ASSERT_TRUE(Engine::get().scenes().loadNow("startup").ok);
        frame();
    }
};

// Four keys are stored and the rest are left out, so both sources can be told apart. A stored
// value may land in the field, as with the banner id, or go only to where it is used: the stored
// "unityId" reaches Initialize while the field keeps "game-id".
TEST_F(HolderFromScene, CreationTakesTheStoreOverTheSceneAndStartsTheSecondNetwork) {
    PlayerPrefs::SetString("admobBanner", "stored-banner");
    PlayerPrefs::SetInt("banner_type", 1);
    PlayerPrefs::SetString("LovinID", "stored-key");
    PlayerPrefs::SetString("unityId", "stored-game");
    start();
    AssignAdIds_WQ* h = AssignAdIds_WQ::instance.get();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->admobBanner, "stored-banner");
    EXPECT_EQ(h->admobInterstial, "inter-unit") << "missing keys keep the scene value";
    EXPECT_EQ(h->bannerType, BannerType::Simple_Banner);
    // The stored key goes to this static and on to SetSdkKey; the field checked next still holds
    // the scene's key.
    EXPECT_EQ(AssignAdIds_WQ::_lovinid.get(), "stored-key");
    EXPECT_EQ(h->LovinID, "sdk-key") << "the field itself is not changed";
    EXPECT_EQ(h->unityId, "game-id");
    ASSERT_EQ(ServiceLog::count("AdNetwork2", "Initialize"), 1);
    EXPECT_EQ(ServiceLog::calls("AdNetwork2", "Initialize").front().args["gameId"], "stored-game");
    EXPECT_EQ(ServiceLog::calls("AdNetwork3", "SetSdkKey").front().args["key"], "stored-key");
    EXPECT_EQ(h->rates_us, "https://play.google.com/store/apps/details?id=com.playworld.kids");
    EXPECT_EQ(h->adCaller.get(), GameObject::Find("Ads")->GetComponent<AdsCaller_WQ>());
    EXPECT_EQ(h->interAdsCounter, 1);
    EXPECT_EQ(h->videoAdsCounter, 1);
    EXPECT_TRUE(h->gameObject()->scene()->kept);
    // The banner is created some time after the start, and front() below needs at least one logged
    // call.
    runFor(2.0);
    EXPECT_EQ(ServiceLog::calls("AdNetwork1", "CreateBanner").front().args["size"], "Standard");
    EXPECT_EQ(ServiceLog::calls("AdNetwork1", "CreateBanner").front().args["position"], 1);
    // The test panel as the scene wires it: its button opens the hidden panel.
    GameObject* panel = obj("AdTestPanel");
    ASSERT_TRUE(panel);
    find("AdTest")->SendMessage("TestInterstitial");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

// These tests set the store and the remote values before startup(), because the holder reads the
// store at creation and schedules its refresh from there. Fields set after startup() count as the
// holder's own values until the refresh.
class Holder : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { Engine::get().reset(); }
};

// Remote values are copied only when the remote counter is greater than the stored one. With 5
// stored and 3 remote nothing changes and 5 stays; with 2 and 3 everything is copied and 3 is
// stored. A missing stored counter lies below a remote 1, so a first run does refresh.
TEST_F(Holder, RefreshGating) {
    struct Case {
        const char* what;
        int stored;  // -1: no stored counter
        int remote;  // -1: no remote counter
        bool allKeys;
        bool copies;
    } cases[] = {
        {"no counters", -1, -1, true, false},
        {"equal", 3, 3, true, false},
        {"lower", 5, 3, true, false},
        {"greater, every key", 2, 3, true, true},
        {"greater, only the counter", -1, 1, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // For -1 nothing is written, so the key is really missing and not merely negative.
        if (c.stored >= 0) PlayerPrefs::SetInt("updateCounter", c.stored);
        if (c.remote >= 0) remote("updateCounter", c.remote);
        if (c.allKeys) {
            // 7 matches none of the holder's own values set below, so a copied value cannot be
            // mistaken for a kept one.
            for (const char* k : {"pause_ads_sequence", "menu_ads_sequence", "selection_ads_sequence",
                                  "gameEnd_ads_sequence", "rewarded_ads_sequence"})
                remote(k, 7);
            remote("show_banner", 0);
            remote("banner_type", 2);
            remote("Show_WQ", 1);
            for (const char* k : {"admobBanner", "admobInterstial", "admobRewarded", "unityId", "LovinID"})
                remote(k, std::string("remote-") + k);
        }
        Startup s = startup(ShowBannerEnum::showBanner, false);
        // The five values all differ, so a value stored under the wrong key is caught by the
        // checks of the counter-only case.
        s.holder->pause_ads_sequence = 1;
        s.holder->menu_ads_sequence = 2;
        s.holder->selection_ads_sequence = 3;
        s.holder->gameEnd_ads_sequence = 0;
        s.holder->rewarded_ads_sequence = 10;
        // Stopping at 2.9 s and again at 3.1 s pins the refresh to the 3 s mark from both sides.
        Engine::get().runUntil(2.9, 0.02);
        EXPECT_FALSE(PlayerPrefs::HasKey("menu_ads_sequence")) << c.what << ": not before 3 s";
        Engine::get().runUntil(3.1, 0.02);
        // This key stands for the whole copy: no case stores it beforehand, so its presence means
        // the refresh wrote it.
        EXPECT_EQ(PlayerPrefs::HasKey("menu_ads_sequence"), c.copies) << c.what;
        // The -1 default makes a missing key compare equal to a case's "no stored counter".
        EXPECT_EQ(PlayerPrefs::GetInt("updateCounter", -1), c.copies ? c.remote : c.stored) << c.what;
        if (!c.copies) {
            EXPECT_FALSE(PlayerPrefs::HasKey("admobBanner")) << c.what;
            EXPECT_FALSE(PlayerPrefs::HasKey("Show_WQ")) << c.what;
            EXPECT_FALSE(s.holder->WQ_Promotion) << c.what;
            continue;
        }
        if (c.allKeys) {
            EXPECT_EQ(PlayerPrefs::GetInt("selection_ads_sequence", -1), 7) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("show_banner", -1), 0) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("banner_type", -1), 2) << c.what;
            EXPECT_EQ(PlayerPrefs::GetString("LovinID", ""), "remote-LovinID") << c.what;
            // Unlike the ids and the banner setting, the promotion flag changes in the running
            // holder as soon as the refresh is done.
            EXPECT_TRUE(s.holder->WQ_Promotion) << c.what;
        } else {
            // Missing remote keys store the holder's own values.
            EXPECT_EQ(PlayerPrefs::GetInt("pause_ads_sequence", -1), 1) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("menu_ads_sequence", -1), 2) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("selection_ads_sequence", -1), 3) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("gameEnd_ads_sequence", -1), 0) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("rewarded_ads_sequence", -1), 10) << c.what;
            // The 1 is the showBanner setting passed to startup() above, stored as a number.
            EXPECT_EQ(PlayerPrefs::GetInt("show_banner", -1), 1) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("banner_type", -1), 1) << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("Show_WQ", -1), 0) << c.what;
            EXPECT_EQ(PlayerPrefs::GetString("admobRewarded", ""), "rewarded-unit") << c.what;
            EXPECT_EQ(PlayerPrefs::GetString("unityId", ""), "game-id") << c.what;
            EXPECT_FALSE(s.holder->WQ_Promotion) << c.what;
        }
        // The holder's own ids and banner setting wait for the next start.
        EXPECT_EQ(s.holder->admobBanner, "banner-unit") << c.what;
        // In the every-key case the store already holds 0 for the banner, yet the running holder
        // keeps its setting.
        EXPECT_EQ(s.holder->showBanner, ShowBannerEnum::showBanner) << c.what;
    }
}

TEST_F(Holder, ARefreshedChoiceIsUsedAtTheVeryNextRequest) {
    remote("showAds", true);
    remote("updateCounter", 1);
    remote("selection_ads_sequence", 1);
    Startup s = startup();
    // The field alone would lead to the first network, so the second one showing proves that the
    // request read the refreshed store.
    s.holder->selection_ads_sequence = 0;
    runFor(3.5);
    ServiceLog::clear();
    s.facade->CallingAdsThroughAssignIds(Adspref::Selection, false);
    frame(3);
    EXPECT_EQ(secondShown(), 1);
    EXPECT_EQ(firstShown(), 0);
}

TEST_F(Holder, RetentionReportsDaysSinceTheFirstRunAndKeepsTheFirstDate) {
    settings().clockStart = "2026-03-01 10:00:00";
    Startup s = startup(ShowBannerEnum::hideBanner, false);
    const double first = retentionDays();
    EXPECT_GE(first, 0.0);
    // 0.001 of a day is about 86 seconds, which leaves room for the engine time that passes before
    // the report.
    EXPECT_LT(first, 0.001) << "the first run reports just above 0";
    const std::string written = PlayerPrefs::GetString("StartDate", "");
    ASSERT_TRUE(DateTime::FromBinaryText(written));
    EXPECT_EQ(s.holder->oldDate.ToBinaryText(), written);

    // A later run, a day and a half on: the store is kept, the engine starts again.
    Engine::get().reset();
    // Set between the reset and the new start, as the clock begins from it. From 10:00 on one day
    // to 22:00 on the next is 36 hours, hence the 1.5 days expected.
    settings().clockStart = "2026-03-02 22:00:00";
    startup(ShowBannerEnum::hideBanner, false);
    EXPECT_NEAR(retentionDays(), 1.5, 0.001);
    EXPECT_EQ(PlayerPrefs::GetString("StartDate", ""), written) << "never overwritten";
}

TEST_F(Holder, ACorruptStartDateIsWrittenAnewAndTheLaterStepsStillRun) {
    settings().clockStart = "2026-03-01 10:00:00";
    // Covers text that is no number as well as a number with more digits than 64 bits can hold.
    for (const char* bad : {"garbage", "", "99999999999999999999999"}) {
        SetUp();
        // Set again because SetUp has just reset the settings for this case.
        settings().clockStart = "2026-03-01 10:00:00";
        PlayerPrefs::SetString("StartDate", bad);
        remote("updateCounter", 1);
        startup(ShowBannerEnum::hideBanner, false);
        EXPECT_TRUE(DateTime::FromBinaryText(PlayerPrefs::GetString("StartDate", ""))) << bad;
        EXPECT_LT(retentionDays(), 0.001) << bad;
        // The second network starts after the date is handled, so one Initialize shows that the
        // bad date did not cut the creation short.
        EXPECT_EQ(ServiceLog::count("AdNetwork2", "Initialize"), 1) << bad;
        runFor(3.5);
        EXPECT_EQ(PlayerPrefs::GetInt("updateCounter", 0), 1) << bad << ": the refresh still runs";
    }
}

TEST_F(Holder, AnUnreadableClockStartFallsBackToTheMachinesClock) {
    settings().clockStart = "tomorrow";
    startup(ShowBannerEnum::hideBanner, false);
    EXPECT_TRUE(Log::contains("clockStart"));
    // The first date and the current time come from the same clock, so the difference stays near 0
    // whatever the machine's date is.
    EXPECT_LT(retentionDays(), 0.001);
}

// ShowBanner does not make a missing banner, and under hideBanner either call removes an existing
// one, so even a call to show ends with no banner.
TEST_F(Holder, BannerCallsOverShowBannerAndTheBannersState) {
    struct Case {
        ShowBannerEnum setting;
        bool made;
        bool show;
        bool existsAfter, visibleAfter;
    } cases[] = {
        {ShowBannerEnum::showBanner, false, true, false, false},
        {ShowBannerEnum::showBanner, true, true, true, true},
        {ShowBannerEnum::showBanner, true, false, true, false},
        {ShowBannerEnum::hideBanner, true, true, false, false},
        {ShowBannerEnum::hideBanner, true, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Startup s = startup(c.setting, false);
        if (c.made) AdBanner::Create();
        // Starts each case hidden, so a visible banner afterwards can only come from ShowBanner.
        AdBanner::Hide();
        if (c.show) s.holder->ShowBanner();
        else s.holder->HideBanner();
        EXPECT_EQ(AdBanner::exists(), c.existsAfter);
        EXPECT_EQ(AdBanner::visible(), c.visibleAfter);
    }
}

TEST_F(Holder, AnalyticsAndInterstitialButtons) {
    Startup s = startup(ShowBannerEnum::hideBanner, false);
    ServiceLog::clear();
    s.holder->SendAnalytics("Tapped", "from", "menu");
    // By message only the event's name can be passed, so the event goes out with no parameters.
    s.go->SendMessage("SendAnalytics", std::string("Plain"));
    auto ev = ServiceLog::calls("Analytics", "CustomEvent");
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].args["parameters"]["from"], "menu");
    EXPECT_TRUE(ev[1].args["parameters"].empty());
    // Without a caller the request has nowhere to go; it must end in a warning and not in a null
    // access.
    s.holder->adCaller = nullptr;
    s.holder->CallInterstitialAd(Adspref::Menu, false);
    EXPECT_GE(Log::count(LogLevel::Warning), 1);
}

}  // namespace
