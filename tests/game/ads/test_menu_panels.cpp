// The menu's consent, privacy, exit, rate-us and rating panels, its links and notifications,
// and the start-up of the social and second analytics services, on the c_menu fixture; then the
// shipped menu's panels played through once (tests/scenarios/menu_panels.json).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics2.h"
#include "platform/services/Application.h"
#include "platform/services/Notifications.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "game/ShippedScenario.h"
#include "support/FixtureRun.h"

namespace {

using namespace pw;

// The holder builds the rating link from the package id when it is created.
const std::string kRateLink = "https://play.google.com/store/apps/details?id=com.playworld.kids";

// The tests drive the menu scene in two ways: tapUi and backKey go through the input system, so a
// covering panel can get in the way, while call() reaches a component's method directly. Results
// are read from which objects are shown, the stored preferences and the service log. A test that
// needs a first run calls TearDown and SetUp again, since start() alone keeps the stored data.
class MenuPanels : public pw::testkit::FixtureRun {
protected:
    void SetUp() override {
        beginRun("pw_menu_panels");
        startPlatform("ads/c_menu");
        // Another test's services file may still be in force.
        ServiceSettings::get().platform = "LinuxPlayer";
        // The expected rating link is built from this id, so it has to be in place before the
        // scene creates the holder.
        ServiceSettings::get().packageId = "com.playworld.kids";
    }
    // A start of the scene on the data kept so far.
    void start(const std::string& scene = "menu") {
        // Loading the scene again counts as another launch for the menu's stored counters, which
        // is how one test plays seven starts in a row.
        ASSERT_TRUE(Engine::get().scenes().loadNow(scene).ok) << scene;
        frame();
    }
    // Press and release over a UI object of the overlay canvas, where world is screen pixels.
    static void tapUi(const std::string& n) {
        // The press and the release are given a frame each, so the UI sees the button go down and
        // come up as two separate events.
        const Vec3 p = obj(n)->transform()->position();
        InputSystem::get().pushMouseMove({p.x, p.y});
        InputSystem::get().pushMouseButton(0, true);
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // The release is part of the helper because the menu reacts to the key coming up, not to its
    // press.
    static void backKey() {
        InputSystem::get().pushKey(KeyCode::Escape, true);
        frame();
        InputSystem::get().pushKey(KeyCode::Escape, false);
        frame();
    }
    // Returns the links in the order they were opened, so a comparison with a whole list also
    // catches an extra or a repeated one.
    static std::vector<std::string> opened() {
        std::vector<std::string> urls;
        for (const ServiceCall& c : ServiceLog::calls("Application", "OpenURL")) urls.push_back(c.args["url"]);
        return urls;
    }
    // A missing button counts as not interactable, so a true result also proves that the button
    // exists.
    static bool interactable(const std::string& n) {
        Button* b = part<Button>(n);
        return b && b->interactable;
    }
};

// Start s finds a count of s and leaves s + 1, and the popup shows when the count found is 3 or 6.
// Rating at start 3 freezes the count at 4 and rating at start 1 freezes it at 2, so the popup
// stays away from then on.
TEST_F(MenuPanels, RateUsPopupShowsEveryThirdStartUntilTheUserGoesToRate) {
    struct Case {
        const char* how;
        int rateAtStart;  // 0: never
        bool byStar;      // a star of the rating panel, or the popup's rate button
        std::vector<bool> shownAt;  // starts 1..7
    } cases[] = {
        {"never rated", 0, false, {false, false, true, false, false, true, false}},
        {"rated by the rate button at start 3", 3, false, {false, false, true, false, false, false, false}},
        {"rated by a star at start 3", 3, true, {false, false, true, false, false, false, false}},
        {"rated by the rate button at start 1", 1, false, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a store without a count or a rating. The framework has already run SetUp
        // once, so that run is closed first.
        TearDown();
        SetUp();
        int countAfterRating = -1;
        for (int s = 1; s <= 7; ++s) {
            start();
            EXPECT_EQ(shown("RatePopup"), c.shownAt[size_t(s - 1)]) << "start " << s;
            // An unset "AppRate" reads as 0, so the same test covers a user who has never rated.
            if (PlayerPrefs::GetInt("AppRate") == 0) {
                EXPECT_EQ(PlayerPrefs::GetInt("ratePopupCount"), s + 1) << "start " << s;
            } else {
                EXPECT_EQ(PlayerPrefs::GetInt("ratePopupCount"), countAfterRating) << "the count stops once rated";
            }
            if (s == c.rateAtStart) {
                if (c.byStar) call("RatingPanel", "RateUsCheckObj", "StarClick", 2);
                else call("Menu", "PopupHandler_WQ", "RateUs");
                EXPECT_EQ(PlayerPrefs::GetInt("AppRate"), 1);
                // Taken after the rating, so the later starts are compared with the frozen value
                // and not with one worked out here.
                countAfterRating = PlayerPrefs::GetInt("ratePopupCount");
            }
        }
    }
}

// The Android and editor rows build the link from the package id at the tap; the other rows use
// the holder's link. Both give the same text for the usual package, so only the row with "a b&c#d"
// shows the escaping: the space becomes %20, the ampersand %26 and the hash %23.
TEST_F(MenuPanels, RateButtonOpensTheStorePageOnAndroidAndTheRatingLinkElsewhere) {
    struct Case {
        const char* platform;
        std::string package;
        std::string url;
    } cases[] = {
        {"Android", "com.playworld.kids", "https://play.google.com/store/apps/details?id=com.playworld.kids"},
        {"OSXEditor", "com.playworld.kids", "https://play.google.com/store/apps/details?id=com.playworld.kids"},
        {"WindowsEditor", "a b&c#d", "https://play.google.com/store/apps/details?id=a%20b%26c%23d"},
        {"LinuxPlayer", "com.playworld.kids", kRateLink},
        {"IPhonePlayer", "com.playworld.kids", kRateLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        TearDown();
        SetUp();
        // Both settings go in before the start, since the holder makes its link when the scene
        // creates it.
        ServiceSettings::get().platform = c.platform;
        ServiceSettings::get().packageId = c.package;
        start();
        tapUi("PolicyAccept");  // the policy panel covers the menu until it is accepted
        backKey();
        ASSERT_TRUE(shown("ExitPanel"));
        tapUi("RateBtn");
        // Comparing the whole list also proves that one tap opens one link.
        EXPECT_EQ(opened(), std::vector<std::string>{c.url});
        EXPECT_EQ(PlayerPrefs::GetInt("AppRate"), 1);
    }
}

TEST_F(MenuPanels, ConsentAndPrivacyPanelsShowUntilClosedOrAcceptedOnce) {
    start();
    EXPECT_TRUE(shown("ConsentPanel"));
    EXPECT_TRUE(shown("PolicyPanel"));

    // The policy panel goes first because it covers the rest of the menu, and a tap on the consent
    // panel's button would not get through.
    tapUi("PolicyAccept");
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(shown("PolicyPanel")) << "the scene's accept button hides it";
    tapUi("ConsentClose");
    EXPECT_EQ(PlayerPrefs::GetInt("privacy"), 1);
    EXPECT_FALSE(shown("ConsentPanel"));

    // Two more starts show that the answers are kept in the store and not only in the loaded
    // scene.
    for (int again = 0; again < 2; ++again) {
        start();
        EXPECT_FALSE(shown("ConsentPanel"));
        EXPECT_FALSE(shown("PolicyPanel"));
    }

    // Visiting the policy does not accept it.
    TearDown();
    // A new run with an empty store; on the old one the policy is already accepted and its panel
    // would not show.
    SetUp();
    start();
    tapUi("PolicyVisit");
    EXPECT_EQ(opened(), std::vector<std::string>{"https://example.org/policy"});
    // The key must be missing altogether, as its presence with 1 is what marks the policy as
    // accepted.
    EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyPolicy"));
    start();
    EXPECT_TRUE(shown("PolicyPanel"));
}

TEST_F(MenuPanels, BackKeyOpensTheExitPanelAtAnyMoment) {
    start();
    ASSERT_TRUE(shown("ConsentPanel"));
    InputSystem::get().pushKey(KeyCode::Escape, true);
    frame();
    EXPECT_FALSE(shown("ExitPanel")) << "on the key's release, not its press";
    InputSystem::get().pushKey(KeyCode::Escape, false);
    frame();
    EXPECT_TRUE(shown("ExitPanel")) << "also while the consent panel is up";
    EXPECT_TRUE(shown("RateUsPart"));

    // Closing hides the rate-us part along with the panel, and the back key brings back only the
    // panel. The part was visible above because the scene starts with it on.
    call("Menu", "MainMenuButtons_WQ", "ClosePanel");
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_FALSE(shown("RateUsPart"));
    backKey();
    EXPECT_TRUE(shown("ExitPanel"));
    EXPECT_FALSE(shown("RateUsPart")) << "the back key opens the panel only";

    EXPECT_FALSE(Application::quitRequested());
    // Quitting is only recorded as a request, so the test can read the flag and carry on.
    call("Menu", "MainMenuButtons_WQ", "ExitApplication");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuPanels, MenuLinksComeFromTheHolder) {
    start();
    call("Menu", "MainMenuButtons_WQ", "MoreGames");
    call("Menu", "MainMenuButtons_WQ", "RateUsLink");
    call("Menu", "MainMenuButtons_WQ", "PrivacyPolicyLink");
    call("PolicyPanel", "PrivacyPanel_WQ", "VisitWebsite");
    // The links are compared in call order. The last two are equal because the menu button and the
    // policy panel both use the holder's policy link.
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.org/more", kRateLink,
                                                  "https://example.org/policy", "https://example.org/policy"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("AppRate")) << "the plain rating link is not a rating";
}

// Stars are counted from 0, so star 2 lights three of them, 0 to 2. Index 9 is clamped to the last
// star, 4, and lights all five.
TEST_F(MenuPanels, StarClickLightsStarsUpToTheTappedOneAndTheClosingRoutineRestores) {
    struct Case {
        int star;
        int lit;
    } cases[] = {{0, 1}, {2, 3}, {4, 5}, {9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star));
        TearDown();
        SetUp();
        // With a count of 3 the very first start shows the popup, so no earlier starts are needed.
        PlayerPrefs::SetInt("ratePopupCount", 3);
        // Keeps the policy panel closed; it would otherwise take the taps meant for the stars.
        PlayerPrefs::SetInt("PrivacyPolicy", 1);
        start();
        ASSERT_TRUE(shown("RatePopup"));
        const int warningsBefore = warnings();
        // Only five stars exist to be tapped, so the index past the end has to be passed to the
        // method directly.
        if (c.star < 5) {
            tapUi("Star" + std::to_string(c.star));
        } else {
            call("RatingPanel", "RateUsCheckObj", "StarClick", c.star);
            EXPECT_EQ(warnings(), warningsBefore + 1) << "an index past the stars is clamped, with a warning";
        }
        EXPECT_EQ(PlayerPrefs::GetInt("AppRate"), 1);
        EXPECT_EQ(opened(), std::vector<std::string>{kRateLink}) << "whatever the number of stars";
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(shown("Lit" + std::to_string(s)), s < c.lit) << "star " << s;
            // The buttons are locked until the panel closes, so a second tap cannot rate again or
            // open the link twice.
            EXPECT_FALSE(interactable("Star" + std::to_string(s)));
        }
        EXPECT_TRUE(shown("ThankYou"));
        // The three waits add up to 0.45, 0.75 and 1.05 s after the tap: before the thank-you
        // grows, after it has grown to 0.6, and after the panel has closed at 1 s.
        runFor(0.45);
        EXPECT_FLOAT_EQ(obj("ThankYou")->transform()->localScale().x, 0.0f) << "the thank-you grows after 0.5 s";
        runFor(0.3);
        EXPECT_FLOAT_EQ(obj("ThankYou")->transform()->localScale().x, 0.6f);
        EXPECT_TRUE(shown("RatingPanel"));

        runFor(0.3);  // past 1 s
        EXPECT_FALSE(shown("RatingPanel"));
        EXPECT_FALSE(shown("RatePopup"));
        EXPECT_FLOAT_EQ(obj("RatePopup")->transform()->localScale().x, 0.9f);
        EXPECT_FALSE(shown("ThankYou"));
        // The stars must be dark and usable again, because the same objects serve the next time
        // the panel opens.
        for (int s = 0; s < 5; ++s) {
            EXPECT_FALSE(shown("Lit" + std::to_string(s)));
            EXPECT_TRUE(interactable("Star" + std::to_string(s)));
        }
    }
}

// Both methods leave by the same path: the suggestion box goes, the thank-you appears and the
// popup closes. Neither stores a rating nor opens a link, so the popup can come back at a later
// start.
TEST_F(MenuPanels, SendingTheSuggestionOrClosingThanksAndClosesWithoutRating) {
    for (const char* method : {"PostClick", "CrossRAteUSClick"}) {
        SCOPED_TRACE(method);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("ratePopupCount", 3);
        start();
        // Called directly and not tapped, so the policy panel, which is still up in this test,
        // does not matter.
        call("RatingPanel", "RateUsCheckObj", method);
        EXPECT_FALSE(shown("SuggestionBox"));
        EXPECT_TRUE(shown("ThankYou"));
        // The thank-you starts sooner here than after a star, so it is already at full size at 0.5
        // s. The next wait brings the total to 1.1 s, past the closing.
        runFor(0.5);
        EXPECT_FLOAT_EQ(obj("ThankYou")->transform()->localScale().x, 0.6f) << "grows after 0.2 s";
        runFor(0.6);
        EXPECT_FALSE(shown("RatePopup"));
        EXPECT_FALSE(PlayerPrefs::HasKey("AppRate"));
        EXPECT_TRUE(opened().empty());
    }
}

TEST_F(MenuPanels, NotificationsAreScheduledOnceAtTheFirstFocusLoss) {
    start();
    EXPECT_TRUE(LocalNotifications::isInitialized());
    EXPECT_TRUE(LocalNotifications::pending().empty());
    // Gaining focus must not schedule anything; only losing it does.
    Application::setFocused(true);
    frame(2);
    EXPECT_EQ(ServiceLog::count("Notifications", "Schedule"), 0);

    Application::setFocused(false);
    frame(2);
    EXPECT_EQ(PlayerPrefs::GetInt("NotificationSent"), 1);
    auto pending = LocalNotifications::pending();
    // Stops the test if the number is wrong, as the two entries are indexed right after.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "Come and play");
    EXPECT_EQ(pending[0].text, "Your toys miss you");
    // Half an hour and five seconds, 1805 s in all; the second notification comes after a full
    // day, 86400 s.
    EXPECT_DOUBLE_EQ(pending[0].delaySeconds, 30 * 60 + 5);
    EXPECT_EQ(pending[1].title, "Good morning");
    EXPECT_EQ(pending[1].text, "The bus is waiting");
    EXPECT_DOUBLE_EQ(pending[1].delaySeconds, 24 * 3600);
    for (const LocalNotification& n : pending) {
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.largeIcon, "icon_1");
        EXPECT_EQ(n.data, "Opened from Minimized Notification");
    }

    Application::setFocused(true);
    frame(2);
    Application::setFocused(false);
    frame(2);
    // The "sent" mark is in the store, so a freshly loaded menu with a focus loss of its own adds
    // nothing to the two already scheduled.
    start();  // a later start of the menu
    Application::setFocused(true);
    frame(2);
    Application::setFocused(false);
    frame(2);
    EXPECT_EQ(ServiceLog::count("Notifications", "Schedule"), 2) << "once per installation";
}

// In the bare scene the components have no objects assigned and there is no holder. Every entry
// point must then warn and go on, and what belongs in the store must still be written.
TEST_F(MenuPanels, NothingWiredAndNoHolderWarnsAndStillStores) {
    start("bare");
    EXPECT_GT(warnings(), 0) << "the consent panel to show is missing";
    Application::setFocused(false);
    frame(2);
    EXPECT_EQ(PlayerPrefs::GetInt("NotificationSent"), 1) << "no Data: nothing scheduled, still marked sent";
    EXPECT_EQ(ServiceLog::count("Notifications", "Schedule"), 0);

    // The load has already raised warnings, so the calls below are measured against this count.
    const int before = warnings();
    backKey();
    call("Menu", "MainMenuButtons_WQ", "ClosePanel");
    call("Menu", "MainMenuButtons_WQ", "CloseGDPRPanel");
    call("Menu", "MainMenuButtons_WQ", "MoreGames");
    call("Menu", "MainMenuButtons_WQ", "RateUsLink");
    call("Menu", "MainMenuButtons_WQ", "PrivacyPolicyLink");
    call("Menu", "PrivacyPanel_WQ", "VisitWebsite");
    call("Menu", "PopupHandler_WQ", "RateUs");
    call("Rating", "RateUsCheckObj", "StarClick", 1);
    call("Rating", "RateUsCheckObj", "PostClick");
    // Long enough for the rating panel's closing routine to finish, which the last check relies
    // on.
    runFor(1.2);
    EXPECT_GT(warnings(), before);
    EXPECT_EQ(errors(), 0);
    // Written by CloseGDPRPanel although it has no panel to hide; the rating below is stored in
    // the same way without a link to open.
    EXPECT_EQ(PlayerPrefs::GetInt("privacy"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AppRate"), 1);
    EXPECT_TRUE(opened().empty()) << "no holder, no links";
    EXPECT_FALSE(obj("Rating")->activeSelf()) << "the closing routine still ran";
}

class StartupServices : public pw::testkit::FixtureRun {
protected:
    // Leaves the scene unloaded, because each case has to change the service settings before the
    // start-up reads them.
    void SetUp() override {
        beginRun("pw_startup_services");
        startPlatform("ads/c_menu");
    }
};

// Social and analytics are checked independently. A social service that is already initialised is
// activated without another Init, and a failed Init leaves it inactive. Collection is on even when
// the dependencies are reported unavailable; it stays off only when the check itself cannot start.
TEST_F(StartupServices, SocialActivationAndAnalyticsCollectionNeverBlockTheStart) {
    struct Case {
        const char* how;
        bool initialised;
        bool initFails;
        const char* dependencies;
        int inits;
        int activations;
        bool collecting;
    } cases[] = {
        {"already initialised, dependencies available", true, false, "Available", 0, 1, true},
        {"initialises, dependencies unavailable", false, false, "Unavailable", 1, 1, true},
        {"initialisation fails, check cannot start", false, true, "fail", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        ServiceSettings::get().socialInitialized = c.initialised;
        ServiceSettings::get().socialInitFails = c.initFails;
        ServiceSettings::get().analyticsDependencies = c.dependencies;
        ASSERT_TRUE(Engine::get().scenes().loadNow("startup").ok);
        frame();
        // Read after a single frame, before the longer wait: with nothing to initialise, the
        // activation must not be delayed.
        if (c.initialised) {
            EXPECT_EQ(ServiceLog::count("Social", "ActivateApp"), 1) << "at once";
        }
        runFor(1.0);
        EXPECT_EQ(ServiceLog::count("Social", "Init"), c.inits);
        EXPECT_EQ(ServiceLog::count("Social", "ActivateApp"), c.activations);
        EXPECT_EQ(Analytics2::collectionEnabled(), c.collecting);
        // A failing service must not turn into a logged error, as the start-up goes on without it.
        EXPECT_EQ(errors(), 0);
    }
}

}  // namespace

namespace {

// Plays the shipped menu from a scripted scenario and judges it by the state dumps taken on the
// way, not by objects in this process.
class MenuPanelsScenario : public shipped::ShippedScenario {
protected:
    const char* folderName() const override { return "pw_menu_panels_scenario"; }
    static std::string scene(const json& dump) { return dump["scene"]["name"]; }
};

TEST_F(MenuPanelsScenario, TheShippedMenuPanelsOpenAndCloseAndLeaveTheMenuPlayable) {
    // The scenario runs to 13 s and the list gives the times of the dumps. Each at() below asks
    // for one of these times, so a new check at another moment needs its time added here.
    const json dumps = play(shipped::scenario("menu_panels.json"), "13", "1,2.5,3.4,4.5,5.5,6.5,7.5,8.5,9,13",
                            {"--scene", "Main Menu"});
    for (const json& d : dumps) EXPECT_EQ(d["faults"], 0) << d["at"];

    const json& first = at(dumps, 1);
    EXPECT_TRUE(shown(first, "ConsentPanel"));
    EXPECT_TRUE(shown(first, "PolicyPanel"));
    EXPECT_TRUE(shown(first, "RatePopup")) << "the third start, under the two panels";
    EXPECT_FALSE(shown(first, "ExitPanel"));
    EXPECT_FALSE(shown(first, "AdTestPanel"));

    // Between 1 and 2.5 s the scenario closes both panels, which uncovers the rating popup for the
    // star tap that follows.
    const json& accepted = at(dumps, 2.5);
    EXPECT_FALSE(shown(accepted, "ConsentPanel"));
    EXPECT_FALSE(shown(accepted, "PolicyPanel"));
    EXPECT_EQ(pref(accepted, "privacy"), 1);
    EXPECT_EQ(pref(accepted, "PrivacyPolicy"), 1);

    // Taken within the second between the tap and the closing, while the lit stars and the thanks
    // can still be seen.
    const json& rated = at(dumps, 3.4);
    EXPECT_TRUE(shown(rated, "RateStarLit1"));
    EXPECT_TRUE(shown(rated, "RateStarLit2"));
    EXPECT_FALSE(shown(rated, "RateStarLit3"));
    EXPECT_TRUE(shown(rated, "RateThanks"));
    EXPECT_EQ(pref(rated, "AppRate"), 1);
    EXPECT_FALSE(shown(at(dumps, 4.5), "RatePopup")) << "closed a second after the tap";

    // The next four dumps come in pairs: the exit panel is open at 5.5 s and closed at 6.5 s, the
    // test panel open at 7.5 s and closed at 8.5 s.
    EXPECT_TRUE(shown(at(dumps, 5.5), "ExitPanel"));
    EXPECT_TRUE(shown(at(dumps, 5.5), "ExitRateUs"));
    EXPECT_FALSE(shown(at(dumps, 6.5), "ExitPanel"));
    EXPECT_TRUE(shown(at(dumps, 7.5), "AdTestPanel"));
    EXPECT_FALSE(shown(at(dumps, 8.5), "AdTestPanel"));

    EXPECT_EQ(pref(at(dumps, 9), "NotificationSent"), 1);
    // Comes last because it leaves the menu: reaching the town shows that no closed panel is still
    // blocking the buttons.
    EXPECT_EQ(scene(at(dumps, 13)), "town") << "the menu's own buttons still work";
}

}  // namespace
