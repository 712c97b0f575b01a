// Lock overlays: what they switch off on each kind of parent and switch back on after the ad,
// the three rewarded modes with their stored counts across showings, and the interstitial
// overlay, which opens only for the interstitial its own request showed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AssignAdIds_WQ.h"
#include "ads/DestroyableInterstitialAdCaller_WQ.h"
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "game/ads/RewardedKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Toast.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

using namespace pw;

// Drives the overlays by object, component and method name, as the scene's buttons would. Settings
// and stored values persist through a reload within a test, which is how a later showing is
// tested; the looped tests call TearDown and SetUp themselves to start each case anew.
class Unlocking : public pw::testkit::AdsRun {
protected:
    // Suits overlays that start their video directly; the 4 seconds let it finish and the reward
    // arrive. An overlay with a confirmation popup would still be waiting for an answer.
    static void watchFor(const std::string& overlay) {
        call(overlay, "DestroyableRewardedAdCaller_WQ", "CallRewardedVideo");
        runFor(4.0);
    }
    // Takes the type as a name because the locked part differs by parent: a 2D box, a 3D box or a
    // button. A missing part fails the test and returns false instead of being dereferenced.
    static bool on(const std::string& n, const std::string& type) {
        Component* c = obj(n) ? obj(n)->GetComponent(type) : nullptr;
        EXPECT_TRUE(c) << n << " has no " << type;
        return c && c->enabled();
    }
    static std::string text(const std::string& n) {
        Text* t = part<Text>(n);
        return t ? t->text : "";
    }
    // Counts only calls that really put an ad on screen, not refused attempts. A null placement
    // accepts every such call; otherwise the placement has to match.
    static int interstitialsShown(const char* service, const char* op, const char* placement = nullptr) {
        int k = 0;
        for (const ServiceCall& c : ServiceLog::calls(service, op))
            k += c.args["shown"].get<bool>() && (!placement || c.args["placement"] == placement);
        return k;
    }
};

TEST_F(Unlocking, TheAdOpensEachKindOfParentAgainAndHidesTheOverlay) {
    // For Toy2D the reward must switch on the parent's box and those of A, B and x4, while the six
    // boxes in the second list stay off. Toy2DBare lacks a child on that path, so it warns, but
    // its own box must still come on.
    struct Case {
        const char* parent;
        const char* overlay;
        const char* part;  // what the lock switches off; "" for none
        std::vector<std::string> boxesOn, boxesOff;  // after the reward
        bool warns;        // a child of the fixed path is missing
    } cases[] = {
        {"Toy2D", "lock2d", "BoxCollider2D", {"Toy2D", "A", "B", "x4"}, {"A0", "A1", "A10", "A11", "x0", "x3"}, false},
        {"Toy2DBare", "lock2dBare", "BoxCollider2D", {"Toy2DBare"}, {}, true},
        {"Toy3D", "lock3d", "BoxCollider", {}, {}, false},
        {"ToyButton", "lockButton", "Button", {}, {}, false},
        {"ToyPlain", "lockPlain", "", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        // The framework has already run SetUp for the first case, so each pass closes the running
        // world before opening a new one. The framework's own TearDown then pairs with the last
        // SetUp.
        TearDown();
        SetUp();
        start();
        if (*c.part) {
            EXPECT_FALSE(on(c.parent, c.part)) << "locked at the showing";
        }
        // Taken after the start, so that only warnings raised by the unlock itself decide the
        // comparison below.
        const int warned = warnings();
        watchFor(c.overlay);
        if (*c.part) {
            EXPECT_TRUE(on(c.parent, c.part)) << "the lock is undone";
        }
        for (const std::string& b : c.boxesOn) EXPECT_TRUE(boxOn(b)) << b;
        for (const std::string& b : c.boxesOff) EXPECT_FALSE(boxOn(b)) << b << " is not on the path";
        EXPECT_FALSE(shown(c.overlay));
        EXPECT_EQ(warnings() > warned, c.warns);
        EXPECT_EQ(PlayerPrefs::GetInt(c.overlay, 0), 0) << "a temporary unlock stores nothing";

        // The next showing locks it again.
        reload();
        EXPECT_TRUE(shown(c.overlay));
        if (*c.part) {
            EXPECT_FALSE(on(c.parent, c.part));
        }
    }
}

TEST_F(Unlocking, APermanentUnlockIsStoredAndOpensAtOnceAtTheNextShowing) {
    start();
    EXPECT_FALSE(shown("Popup")) << "the popup hides itself before its first frame";
    EXPECT_FALSE(buttonOn("Room"));
    call("RoomUnlock", "DestroyableRewardedAdCaller_WQ", "CallRewardedVideo");
    EXPECT_TRUE(shown("Popup"));
    EXPECT_EQ(shownTotal(), 0) << "the popup asks first";
    // Only this confirmation starts the video; the request before it did no more than open the
    // popup.
    call("Popup", "RewardedVideoConfirmationPopup_WQ", "ShowRewardedAd");
    runFor(4.0);
    // The unlock is stored under the overlay's object name, which is why the reloaded scene can
    // find it again.
    EXPECT_EQ(PlayerPrefs::GetInt("RoomUnlock", 0), 1);
    EXPECT_TRUE(buttonOn("Room"));
    EXPECT_FALSE(shown("RoomUnlock"));
    EXPECT_FALSE(shown("Popup"));

    reload();
    frame();
    EXPECT_TRUE(buttonOn("Room"));
    EXPECT_FALSE(shown("RoomUnlock"));
    // The total runs on across the reload, so 1 is the video watched before it.
    EXPECT_EQ(shownTotal(), 1) << "no further video";
}

TEST_F(Unlocking, AVideoCountUnlockCountsItsVideosAcrossShowings) {
    struct Case {
        const char* overlay;
        const char* parent;
        const char* label;
        int needed;
    } cases[] = {{"shelfCount2", "Shelf2", "CountText2", 2}, {"shelfCount3", "Shelf3", "CountText3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay);
        TearDown();
        SetUp();
        start();
        // With shelfCount3, videos 1 and 2 store 1 and 2, leave the button off and show "1/3" and
        // "2/3". Video 3 stores 3, enables the button and hides the overlay.
        for (int k = 1; k <= c.needed; ++k) {
            watchFor(c.overlay);
            EXPECT_EQ(PlayerPrefs::GetInt(c.overlay, 0), k);
            const bool open = k == c.needed;
            EXPECT_EQ(buttonOn(c.parent), open) << "after video " << k;
            EXPECT_EQ(shown(c.overlay), !open);
            if (!open) {
                EXPECT_EQ(text(c.label), std::to_string(k) + "/" + std::to_string(c.needed));
            }
        }
        // Later showings open at once, and each one counts once more.
        for (int later = 1; later <= 2; ++later) {
            reload();
            frame();
            EXPECT_TRUE(buttonOn(c.parent));
            EXPECT_FALSE(shown(c.overlay));
            // With a goal of 2 the stored count goes on to 3 and then 4, so the unlock has to
            // accept counts above the goal, not just the goal itself.
            EXPECT_EQ(PlayerPrefs::GetInt(c.overlay, 0), c.needed + later);
        }
        // A count short of the goal shows itself and keeps the lock.
        PlayerPrefs::SetInt(c.overlay, 1);
        // The stored 1 replaces a count past the goal, which shows that the lock follows the
        // stored number at each showing and not an earlier unlock.
        reload();
        EXPECT_FALSE(buttonOn(c.parent));
        EXPECT_EQ(text(c.label), "1/" + std::to_string(c.needed));
    }
}

TEST_F(Unlocking, AFailedOrSkippedVideoKeepsTheLockAndThePopup) {
    struct Case {
        int network;
        const char* user;
        std::vector<std::string> toasts;
    } cases[] = {
        {1, "close", {"Rewarded Video Ad Failed"}},
        {2, "skip", {}},
        {2, "fail", {"Rewarded Video Ad Failed", "Rewarded Ad Failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.user << " on network " << c.network);
        TearDown();
        SetUp();
        // Decides how the simulated player ends the video, and is set before the start, like the
        // other network settings.
        net(c.network).user = {c.user};
        start();
        // The stored turn picks the network for the next rewarded request: 0 leads to network 1
        // and 1 to network 2. It must be in place before the popup is confirmed.
        PlayerPrefs::SetInt("rewarded_ads_sequence", c.network == 1 ? 0 : 1);
        call("RoomUnlock", "DestroyableRewardedAdCaller_WQ", "CallRewardedVideo");
        call("Popup", "RewardedVideoConfirmationPopup_WQ", "ShowRewardedAd");
        runFor(4.0);
        // The whole list is compared, so a skip must stay silent, and a failure on the second
        // network must give exactly its two messages in this order.
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_FALSE(buttonOn("Room"));
        EXPECT_TRUE(shown("RoomUnlock"));
        EXPECT_TRUE(shown("Popup"));
        EXPECT_EQ(PlayerPrefs::GetInt("RoomUnlock", 0), 0);
    }
}

TEST_F(Unlocking, WithoutAConnectionOrAnAdStartUpTheButtonsOnlySaySo) {
    start();
    // Switched off only after the start, so the refusal has to come from a check made at the
    // moment of the request.
    ServiceSettings::get().reachability = 0;
    // Puts a known receiver in place; a refused request must leave it there, or a later reward
    // could go to an overlay that never got its video.
    receiver("Earlier");
    call("lock2d", "DestroyableRewardedAdCaller_WQ", "CallRewardedVideo");
    call("drawerInter", "DestroyableInterstitialAdCaller_WQ", "CallInterstiatialAdForReward");
    EXPECT_EQ(toasts(), said({"No, Network Available", "No, Network Available"}));
    EXPECT_EQ(WatchRewardedVideoAd_WQ::callBackObject->name, "Earlier");
    EXPECT_FALSE(InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter);

    // A place with no dispatcher: the request goes nowhere, and the game goes on.
    TearDown();
    SetUp();
    ASSERT_TRUE(Engine::get().scenes().loadNow("bare").ok);
    frame();
    const int warned = warnings();
    call("bareLock", "DestroyableRewardedAdCaller_WQ", "CallRewardedVideo");
    call("PlainButton", "RewardVideoAdCaller_WQ", "CallRewardedVideo");
    frame();
    // One warning for each of the two requests, and no fault from either.
    EXPECT_EQ(warnings(), warned + 2);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(Unlocking, TheInterstitialOverlayOpensForItsOwnRequestOnly) {
    start();
    EXPECT_FALSE(boxOn("Drawer"));
    call("drawerInter", "DestroyableInterstitialAdCaller_WQ", "CallInterstiatialAdForReward");
    runFor(3.0);
    EXPECT_EQ(interstitialsShown("AdNetwork1", "interstitial.Show"), 1);
    EXPECT_TRUE(boxOn("Drawer"));
    EXPECT_FALSE(shown("drawerInter"));
    EXPECT_EQ(PlayerPrefs::GetInt("drawerInter", 0), 0);

    // Next showing: locked again, and an interstitial of the room-change pacing opens nothing,
    // although this overlay asked last.
    reload();
    EXPECT_FALSE(boxOn("Drawer"));
    // Names the overlay as the last asker without going through its request. What remains to be
    // tested is that this alone does not count as a request.
    InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter = obj("drawerInter");
    runFor(1.0);  // the first network's reload
    // Stops here if no ad is ready, since a show that never happened would leave the drawer locked
    // for the wrong reason.
    ASSERT_TRUE(IntitializeAdmobAds_WQ::FirstInterstitialReady());
    IntitializeAdmobAds_WQ::FirstShowInterstitial();
    runFor(3.0);
    // One from the overlay's request before the reload and one from the call just made, so the
    // second ad did appear and still opened nothing.
    EXPECT_EQ(interstitialsShown("AdNetwork1", "interstitial.Show"), 2);
    EXPECT_FALSE(boxOn("Drawer"));
    EXPECT_TRUE(shown("drawerInter"));
}

TEST_F(Unlocking, OneToOneInterstitialUnlocksAlternateThirdAndSecondAndAPermanentOneIsStored) {
    start();
    AssignAdIds_WQ::instance->interAdsCounter = 2;
    // Copied before the request: the check answers inside the call, and picks the network then.
    call("chestInter", "DestroyableInterstitialAdCaller_WQ", "CallInterstiatialAdForReward");
    // The request copies the caller's own setting into this static flag, where the unlocking code
    // reads it to choose the network.
    EXPECT_TRUE(InterstitialBasedItemsUnlocking_WQ::oneToOne);
    runFor(3.0);
    // The first one-to-one request goes to the third network; the drawer's request after the
    // reload goes to the second.
    EXPECT_EQ(interstitialsShown("AdNetwork3", "ShowInterstitial"), 1);
    EXPECT_TRUE(buttonOn("Chest"));
    EXPECT_EQ(PlayerPrefs::GetInt("chestInter", 0), 1);

    reload();
    frame();
    EXPECT_TRUE(buttonOn("Chest")) << "stored: open at once";
    EXPECT_FALSE(shown("chestInter"));
    // Set after the reload, because the reload builds the scene's components anew. By default the
    // drawer's request uses the first network, as the test before this one shows.
    obj("drawerInter")->GetComponent<DestroyableInterstitialAdCaller_WQ>()->oneToOne = true;
    call("drawerInter", "DestroyableInterstitialAdCaller_WQ", "CallInterstiatialAdForReward");
    runFor(3.0);
    EXPECT_EQ(interstitialsShown("AdNetwork2", "Show", ""), 1);
    EXPECT_TRUE(boxOn("Drawer"));
    EXPECT_EQ(toasts().size(), 1u) << "the second network's debug note";
    // Still 1, from the chest: the second request moved on and did not use the third network
    // again.
    EXPECT_EQ(interstitialsShown("AdNetwork3", "ShowInterstitial"), 1);
    EXPECT_EQ(interstitialsShown("AdNetwork1", "interstitial.Show"), 0);

    // A later unlocking component leaves the first in place and removes itself.
    InterstitialBasedItemsUnlocking_WQ* first = InterstitialBasedItemsUnlocking_WQ::instance.get();
    GameObject::Create("Another")->AddComponent<InterstitialBasedItemsUnlocking_WQ>();
    // Removal of the extra component takes effect by the end of a frame, so the checks wait for
    // one. Its object stays; only the component goes.
    frame();
    EXPECT_EQ(InterstitialBasedItemsUnlocking_WQ::instance.get(), first);
    EXPECT_FALSE(obj("Another")->GetComponent<InterstitialBasedItemsUnlocking_WQ>());
    // One for the chest and one for the drawer. The turn is therefore kept across the reload and
    // is not reset by the component that removed itself.
    EXPECT_EQ(first->videoInterstitialCounter, 2);
}

}  // namespace
