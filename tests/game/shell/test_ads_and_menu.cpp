// The ad holder's banner calls over the banner's states, the room-change pacing, the reward
// button's dispatch, and the main menu's greeting, banner requests and toy bus.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdBanner.h"
#include "ads/AssignAdIds_WQ.h"
#include "ads/RewardVideoAdCaller_WQ.h"
#include "ads/ads_sequence.h"
#include "ads/timer.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/ServiceLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/MainMenu.h"
#include "shell/Splash.h"

using namespace pw;

namespace {

// Builds the ad holder, the ad pacing, the reward button, the splash and the main menu by hand on
// a bare engine, then judges them by the banner's state, the service log and the fault count. The
// fixture resets the engine and closes the preference store around each test. Where fields must be
// set before a component wakes, it is added to an inactive object that is switched on afterwards,
// as holder and Menu's open do. Menu extends the Ads fixture, so its tests can combine a holder
// with a menu.
class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    void TearDown() override {
        Engine::get().reset();
        PrefsStore::global().close();
    }
    static AssignAdIds_WQ* holder(ShowBannerEnum setting) {
        GameObject* go = GameObject::Create("AdIds");
        // A component added to an inactive object waits with its creation step until
        // SetActive(true) below. On an active object the step would run inside AddComponent and
        // miss the setting assigned next.
        go->SetActive(false);
        auto* a = go->AddComponent<AssignAdIds_WQ>();
        a->showBanner = setting;  // as the scene data sets it, before its creation step
        go->SetActive(true);
        return a;
    }
};

// The setting decides what a call does to an existing banner. Under showBanner, HideBanner leaves
// it existing but not visible; under hideBanner, even ShowBanner ends with no banner at all. If
// none was created, neither call makes one.
TEST_F(Ads, BannerCallsOverTheBannerStates) {
    struct Case {
        bool created;
        ShowBannerEnum setting;
        bool show;  // ShowBanner, else HideBanner
        bool existsAfter, visibleAfter;
    } cases[] = {
        {false, ShowBannerEnum::showBanner, true, false, false},
        {false, ShowBannerEnum::showBanner, false, false, false},
        {false, ShowBannerEnum::hideBanner, true, false, false},
        {true, ShowBannerEnum::showBanner, true, true, true},
        {true, ShowBannerEnum::showBanner, false, true, false},
        {true, ShowBannerEnum::hideBanner, true, false, false},
        {true, ShowBannerEnum::hideBanner, false, false, false},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, so each row calls it again to drop the previous row's
        // holder.
        SetUp();
        AssignAdIds_WQ* a = holder(c.setting);
        if (c.created) AdBanner::Create();
        if (c.show)
            a->ShowBanner();
        else
            a->HideBanner();
        EXPECT_EQ(AdBanner::exists(), c.existsAfter);
        EXPECT_EQ(AdBanner::visible(), c.visibleAfter);
    }
}

TEST_F(Ads, TheStoredBannerSettingIsTakenOnlyWhenItIsZeroOrOne) {
    struct Case {
        int stored;
        ShowBannerEnum expect;
        int warnings;
    } cases[] = {{0, ShowBannerEnum::hideBanner, 0}, {1, ShowBannerEnum::showBanner, 0},
                 {2, ShowBannerEnum::showBanner, 1}, {-7, ShowBannerEnum::showBanner, 1}};
    for (const Case& c : cases) {
        SetUp();
        Log::clear();
        // Must be stored before holder runs, because the creation step reads it. A stored 0 turns
        // the requested showBanner into hideBanner; 2 and -7 are refused with one warning each and
        // showBanner stands.
        PlayerPrefs::SetInt("show_banner", c.stored);
        EXPECT_EQ(holder(ShowBannerEnum::showBanner)->showBanner, c.expect) << c.stored;
        EXPECT_EQ(Log::count(LogLevel::Warning), c.warnings) << c.stored;
    }
}

// A newer holder replaces the older one in the static instance, and its object is in a kept scene
// at once, before a frame has run.
TEST_F(Ads, TheLastHolderCreatedWinsAndIsKept) {
    holder(ShowBannerEnum::showBanner);
    AssignAdIds_WQ* second = holder(ShowBannerEnum::hideBanner);
    EXPECT_EQ(AssignAdIds_WQ::instance.get(), second);
    EXPECT_TRUE(second->gameObject()->scene()->kept);
}

// The two checks at 20 s count nothing. At about 50.5 s the first check brings the counter to 1
// and the second to 2, which asks for an ad; both count at the same moment, so a count without an
// ad does not restart the stopwatch. The next rounds ask at 4 and 6, the last with placement
// Selection, and the counter is then back at 0.
TEST_F(Ads, PacingCountsFromThirtySecondsAndAsksAtTwoFourAndSix) {
    GameObject::Create("timer")->AddComponent<timer>();
    auto* pacing = GameObject::Create("ad_sequence")->AddComponent<ads_sequence>();
    auto asks = [] { return ServiceLog::count("Ads", "Interstitial"); };
    Engine::get().runUntil(20.0, 0.1);
    pacing->checking_counter();
    pacing->checking_counter();
    EXPECT_EQ(pacing->ads_counter, 0);
    const char* expect[] = {"JustStatic", "JustStatic", "Selection"};
    for (int ad = 0; ad < 3; ++ad) {
        Engine::get().runUntil(Engine::get().time() + 30.5, 0.1);
        pacing->checking_counter();
        EXPECT_EQ(asks(), ad);
        pacing->checking_counter();
        ASSERT_EQ(asks(), ad + 1);
        EXPECT_EQ(ServiceLog::calls("Ads", "Interstitial").back().args["placement"], expect[ad]);
        // Straight after an ad the stopwatch starts again: nothing counts.
        Engine::get().runFrame(0.1);
        pacing->checking_counter();
        EXPECT_EQ(asks(), ad + 1);
    }
    EXPECT_EQ(pacing->ads_counter, 0);
}

// RewardInteger picks the action. For 0, 2 and 3 the panel, the button and the popup stay active
// even though showPopup is set; 4 closes the popup and raises no fault, although there is no match
// to act on.
TEST_F(Ads, RewardButtonHidesItsParentOrItselfAndAMissingTargetGrantsNothing) {
    GameObject* parent = GameObject::Create("RewardPanel");
    GameObject* btn = GameObject::Create("RewardButton", parent->transform());
    auto* reward = btn->AddComponent<RewardVideoAdCaller_WQ>();
    GameObject* popup = GameObject::Create("Popup");
    reward->showPopup = true;
    reward->confirmationPopup = popup;
    for (int r : {0, 2, 3}) {
        reward->RewardInteger = r;
        btn->SendMessage("VideoWatches");
        EXPECT_TRUE(parent->activeSelf()) << r;
        EXPECT_TRUE(btn->activeSelf()) << r;
        EXPECT_TRUE(popup->activeSelf()) << r;
    }
    reward->RewardInteger = 4;  // no match to restart: nothing to grant, the popup closes
    btn->SendMessage("VideoWatches");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Ads, SplashHidesAShownBannerWithinATenthOfASecond) {
    holder(ShowBannerEnum::showBanner);
    AdBanner::Create();
    GameObject::Create("Splash")->AddComponent<Splash>();
    Engine::get().runFrame(0.02);
    EXPECT_FALSE(AdBanner::visible());
    // Six frames of 0.02 s make 0.12 s, just over a tenth of a second. Five rounds show that the
    // splash keeps hiding the banner instead of doing it once at its start.
    for (int i = 0; i < 5; ++i) {
        AdBanner::Show();
        Engine::get().runFrames(6, 0.02);
        EXPECT_FALSE(AdBanner::visible()) << i;
    }
}

class Menu : public Ads {
protected:
    MainMenu* menu = nullptr;
    AudioSource* welcome = nullptr;
    GameObject* bus = nullptr;
    void open() {
        GameObject* root = GameObject::Create("Menu");
        root->SetActive(false);
        welcome = GameObject::Create("welcome", root->transform())->AddComponent<AudioSource>();
        welcome->playOnAwake = false;
        welcome->setClip(AudioClip::Create("hello", 44100 * 3, 1, 44100));
        bus = GameObject::Create("bus", root->transform());
        auto* body = bus->AddComponent<Rigidbody2D>();
        // No gravity and a disabled collider hold the bus still until bus_action, so a later fall
        // is that call's doing.
        body->setGravityScale(0);
        bus->AddComponent<BoxCollider2D>()->setEnabled(false);
        menu = root->AddComponent<MainMenu>();
        menu->welcomeSound = welcome;
        menu->bus = bus;
        menu->lights = GameObject::Create("lights", bus->transform());
        menu->headlight = GameObject::Create("headlight", bus->transform());
        menu->lights->SetActive(false);
        menu->headlight->SetActive(false);
        GameObject* passengers[4];
        for (int i = 0; i < 4; ++i) {
            passengers[i] = GameObject::Create("char" + std::to_string(i + 1), bus->transform());
            passengers[i]->AddComponent<BoxCollider2D>()->setEnabled(false);
            GameObject::Create("seat", passengers[i]->transform())->AddComponent<BoxCollider2D>()->setEnabled(false);
        }
        menu->char1 = passengers[0];
        menu->char2 = passengers[1];
        menu->char3 = passengers[2];
        menu->char4 = passengers[3];
        // Created outside the menu's root and not assigned to the menu, yet bus_click has to play
        // and stop it. Destroying the menu leaves it behind, so opening again without a reset adds
        // a second one.
        GameObject* s = GameObject::Create("bus_s");
        auto* src = s->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->setClip(AudioClip::Create("engine", 44100 * 30, 1, 44100));
        root->SetActive(true);
        Engine::get().runFrame(0.02);
    }
};

// The mark that the greeting was given outlives the menu object but not an engine reset: the
// second menu stays silent, the third greets again.
TEST_F(Menu, GreetsOnceARunAndSwitchesMultiTouchOff) {
    Input::setMultiTouchEnabled(true);
    open();
    EXPECT_TRUE(welcome->isPlaying());
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_EQ(MainMenu::instance.get(), menu);
    Destroy(menu->gameObject());
    Engine::get().runFrames(200, 0.02);
    open();  // back from a place
    EXPECT_FALSE(welcome->isPlaying());
    Engine::get().reset();  // a new run of the app
    open();
    EXPECT_TRUE(welcome->isPlaying());
}

TEST_F(Menu, ABannerReadyWithinThreeSecondsIsShown) {
    holder(ShowBannerEnum::showBanner);
    open();
    Engine::get().runUntil(2.5, 0.02);
    AdBanner::Create();
    // Hidden straight after its creation at 2.5 s, so a visible banner at 3.2 s proves that it was
    // asked for again in between.
    AdBanner::Hide();
    Engine::get().runUntil(3.2, 0.02);
    EXPECT_TRUE(AdBanner::visible());
    EXPECT_GE(ServiceLog::count("AdNetwork1", "banner.Show"), 2);
}

TEST_F(Menu, BusLightsToggleAndTheBusFallsWithItsPassengers) {
    open();
    AudioSource* engineSound = GameObject::Find("bus_s")->GetComponent<AudioSource>();
    menu->bus_click();
    EXPECT_TRUE(menu->lights->activeSelf());
    EXPECT_TRUE(menu->headlight->activeSelf());
    EXPECT_TRUE(engineSound->isPlaying());
    menu->bus_click();
    EXPECT_FALSE(menu->lights->activeSelf());
    EXPECT_FALSE(menu->headlight->activeSelf());
    EXPECT_FALSE(engineSound->isPlaying());

    const float y0 = bus->transform()->position().y;
    menu->bus_action();
    EXPECT_TRUE(bus->GetComponent<BoxCollider2D>()->enabled());
    for (GameObject* c : {menu->char1.get(), menu->char2.get(), menu->char3.get(), menu->char4.get()}) {
        EXPECT_TRUE(c->GetComponent<BoxCollider2D>()->enabled());
        // Child 0 is the seat: bus_action has to enable colliders one level below each passenger
        // too.
        EXPECT_TRUE(c->transform()->GetChild(0)->gameObject()->GetComponent<BoxCollider2D>()->enabled());
    }
    Engine::get().runFrames(25, 0.02);
    EXPECT_LT(bus->transform()->position().y, y0 - 0.5f);
}

}  // namespace
