// Reward buttons: each reward after a watched video, asked for through the confirmation popup,
// which stays open when nothing was granted; and only the last button registered hears the
// outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/RewardVideoAdCaller_WQ.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "game/ads/RewardedKit.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

using namespace pw;

class RewardButton : public pw::testkit::AdsRun {
protected:
    static void press(const std::string& button) { call(button, "RewardVideoAdCaller_WQ", "CallRewardedVideo"); }
    static void watchThroughPopup() {
        call("Popup", "RewardedVideoConfirmationPopup_WQ", "ShowRewardedAd");
        runFor(4.0);
    }
};

TEST_F(RewardButton, EachRewardIsGrantedAfterTheVideoAndThePopupClosesOnlyWhenItWas) {
    struct Case {
        const char* button;
        std::function<bool()> granted;  // what the child sees of the reward
        bool popupOpen;                 // nothing could be granted
    } cases[] = {
        {"StarButton", [] { return obj("flying_star")->transform()->localScale().x == 0.0f; }, false},
        // The museum's character is not in this place: nothing is granted.
        {"MuseumButton", [] { return true; }, true},
        {"ItemButton", [] { return PlayerPrefs::GetInt("ball_save", 0) == 1 && !shown("ItemShelf"); }, false},
        {"CharButton", [] { return boxOn("Kitty") && boxOn("KittyFace") && !shown("CharButton"); }, false},
        // No match wired: nothing to restart, and the popup closes.
        {"SoccerButton", [] { return shown("SoccerButton"); }, false},
        // A match object without its game: nothing is granted.
        {"SoccerButtonWired", [] { return shown("SoccerButtonWired"); }, true},
        {"OtherButton", [] { return shown("OtherButton"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        start();
        EXPECT_FALSE(shown("Popup")) << "hidden before its first frame";
        press(c.button);
        EXPECT_TRUE(shown("Popup"));
        EXPECT_EQ(WatchRewardedVideoAd_WQ::callBackObject.get(), obj(c.button));
        watchThroughPopup();
        EXPECT_EQ(shown(1), 1);
        EXPECT_TRUE(c.granted());
        EXPECT_EQ(shown("Popup"), c.popupOpen);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(RewardButton, AFailedOrSkippedVideoGrantsNothingAndLeavesThePopupOpen) {
    struct Case {
        int network;
        const char* user;
    } cases[] = {{1, "close"}, {2, "skip"}, {2, "fail"}, {3, "close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.user << " on network " << c.network);
        TearDown();
        SetUp();
        net(c.network).user = {c.user};
        start();
        PlayerPrefs::SetInt("rewarded_ads_sequence", c.network - 1);
        press("ItemButton");
        watchThroughPopup();
        EXPECT_EQ(shown(c.network), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("ball_save", 0), 0);
        EXPECT_TRUE(shown("ItemShelf"));
        EXPECT_TRUE(shown("Popup"));
    }
    // No video anywhere: the same.
    TearDown();
    SetUp();
    for (int n = 1; n <= 3; ++n) net(n).fill = {"nofill"};
    start();
    press("ItemButton");
    watchThroughPopup();
    EXPECT_EQ(toasts(), said({"Sorry,No Video Available"}));
    EXPECT_TRUE(shown("ItemShelf"));
    EXPECT_TRUE(shown("Popup"));
}

TEST_F(RewardButton, OnlyTheLastButtonRegisteredGetsTheOutcome) {
    start();
    press("ItemButton");
    press("CharButton");
    watchThroughPopup();
    EXPECT_FALSE(shown("CharButton")) << "the character is rewarded";
    EXPECT_TRUE(shown("ItemShelf")) << "the item button asked first and hears nothing";
    EXPECT_EQ(PlayerPrefs::GetInt("ball_save", 0), 0);

    // Without the popup the button asks the dispatcher at once.
    PlayerPrefs::SetInt("rewarded_ads_sequence", 1);
    GameObject* earlier = receiver("Earlier");
    press("PlainButton");
    EXPECT_EQ(WatchRewardedVideoAd_WQ::callBackObject.get(), obj("PlainButton"));
    runFor(4.0);
    EXPECT_EQ(shown(2), 1);
    EXPECT_TRUE(heard().empty()) << earlier->name << " is no longer the receiver";

    // No connection: the child is told, and the receiver stays as it was.
    ServiceSettings::get().reachability = 0;
    press("PlainButton2");
    EXPECT_EQ(toasts(), said({"No, Network Available"}));
    EXPECT_EQ(WatchRewardedVideoAd_WQ::callBackObject.get(), obj("PlainButton"));
}

TEST_F(RewardButton, AButtonAskingForConfirmationWithNoPopupWiredTakesTheScenes) {
    ASSERT_TRUE(Engine::get().scenes().loadNow("bare").ok);
    frame();
    RewardVideoAdCaller_WQ* b = part<RewardVideoAdCaller_WQ>("AskingButton");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->confirmationPopup.get(), obj("Popup"));
    EXPECT_EQ(errors(), 0);
    // No dispatcher in this place: the popup's watch button finds none and says so.
    press("AskingButton");
    EXPECT_TRUE(shown("Popup"));
    const int warned = warnings();
    call("Popup", "RewardedVideoConfirmationPopup_WQ", "ShowRewardedAd");
    EXPECT_EQ(warnings(), warned + 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

}  // namespace
