// Hidden and flying stars played by taps and rewarded videos on the star room: the count through
// six with what starts it again, the half second a tap locks the hidden stars, a bar short of slots,
// and the flying star's loop.
#include "StarRoom.h"
#include "shell/flying_star.h"

#include <cmath>

using namespace starroom;

namespace {

const char* const kSlots[] = {"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6"};

class Stars : public StarRoom {
protected:
    // A hidden star tapped once it is on its spot (the room re-places both first when asked), or
    // the flying star granted by a watched video; then its bar step has run.
    void collect(const char* star, bool replaceFirst = false) {
        if (replaceFirst) call("Room", "checking_enables", "customstart");
        frame(2);
        if (star) tap(star);
        else videoWatched("RewardStar");
        runFor(1.5);
    }
};

}  // namespace

TEST_F(Stars, SixStarsFillTheSlotsInOrderAndTheSixthBringsOutTheGiftBox) {
    runFor(1.0);
    struct Collect {
        const char* what;
        const char* star;  // null: the flying star after a video
        bool replaceFirst;
    };
    const Collect order[] = {
        {"first hidden star", "StarA", false},        {"second hidden star", "StarB", false},
        {"flying star after a video", nullptr, false}, {"first star re-placed", "StarA", true},
        {"second star", "StarB", false},               {"sixth: first star again", "StarA", true},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(order[k].what);
        collect(order[k].star, order[k].replaceFirst);
        EXPECT_EQ(counter(), k);
        for (int s = 0; s < 6; ++s) EXPECT_FLOAT_EQ(scale(kSlots[s]), s <= k ? 1.0f : 0.0f) << kSlots[s];
        EXPECT_FLOAT_EQ(scale("GiftBox"), 0.0f);
    }
    collect(order[5].star, order[5].replaceFirst);
    // The count starts again at once; the last slot fills and the box comes out.
    EXPECT_EQ(counter(), -1);
    for (const char* s : kSlots) EXPECT_FLOAT_EQ(scale(s), 1.0f) << s;
    EXPECT_NEAR(scale("GiftBox"), 0.8f, 1e-4f);
    EXPECT_NEAR(scale("shine12"), 2.5f, 1e-4f);
    EXPECT_FALSE(buttonOn("star_bar"));
    EXPECT_EQ(plays("star_submit"), 1);
    EXPECT_EQ(plays("star_press"), 6);
    EXPECT_EQ(plays("collect_heart"), 6);
    EXPECT_EQ(find("Items")->transform()->childCount(), 6) << "every copy lands under the drag controller's ItemParent";

    // A seventh star counts as the first of the next six.
    collect("StarB", true);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(plays("star_submit"), 1);
}

TEST_F(Stars, AfterATapBothHiddenStarsIgnoreTapsForHalfASecond) {
    runFor(1.0);
    tap("StarA");
    const double tapped = now();
    runFor(0.1);
    tap("StarB");
    EXPECT_FLOAT_EQ(scale("StarB"), 1.4f) << "its button is off: the tap does nothing";
    EXPECT_EQ(plays("star_press"), 1);
    while (!buttonOn("StarB") && now() < tapped + 2) frame();
    EXPECT_NEAR(now() - tapped, 0.5, 0.021);
    EXPECT_EQ(counter(), 0) << "the bar step is due with the buttons";
    tap("StarB");
    runFor(1.0);
    EXPECT_EQ(counter(), 1);
    EXPECT_FLOAT_EQ(scale("Slot2"), 1.0f);
}

TEST_F(Stars, CounterZeroAndTheGiftRevealStartTheCountAgain) {
    struct Case {
        const char* what;
        const char* object;
        const char* type;
        const char* method;
        float secondSlotAfter;  // the gift empties the bar, counterzero only the count
    };
    const Case cases[] = {
        {"counterzero", "StarA", "star_gotopos", "counterzero", 1.0f},
        {"gift reveal", "GiftBox", "gift_Script", "gift_box", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        runFor(1.0);
        collect("StarA");
        collect("StarB");
        ASSERT_EQ(counter(), 1);
        call(c.object, c.type, c.method);
        EXPECT_EQ(counter(), -1);
        collect("StarA", true);
        EXPECT_EQ(counter(), 0);
        EXPECT_FLOAT_EQ(scale("Slot1"), 1.0f);
        EXPECT_FLOAT_EQ(scale("Slot2"), c.secondSlotAfter);
    }
}

TEST_F(Stars, ABarShortOfSlotsOrSlotsHiddenAtTheStartStillReachTheSixthStar) {
    struct Case {
        const char* what;
        bool destroyTwo;        // a bar of four slots
        bool hideWhileStarting; // all six hidden while the stars start, shown afterwards
        int warnings;
    };
    const Case cases[] = {
        {"a bar of four slots", true, false, 1},
        {"slots hidden while the stars start", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.destroyTwo) {
            Destroy(find("Slot5"));
            Destroy(find("Slot6"));
        }
        Transform* bar = find("star_bar")->transform();
        if (c.hideWhileStarting)
            for (const char* s : kSlots) bar->Find(s)->gameObject()->SetActive(false);
        frame();
        if (c.hideWhileStarting)
            for (const char* s : kSlots) bar->Find(s)->gameObject()->SetActive(true);
        runFor(1.0);
        const int warningsBefore = Log::count(LogLevel::Warning);
        const int slots = c.destroyTwo ? 4 : 6;
        for (int k = 0; k < 6; ++k) {
            collect(k % 2 ? "StarB" : "StarA", k > 0 && k % 2 == 0);
            EXPECT_EQ(counter(), k < 5 ? k : -1) << "star " << k + 1;
        }
        for (int s = 0; s < slots; ++s) EXPECT_FLOAT_EQ(scale(kSlots[s]), 1.0f) << kSlots[s];
        EXPECT_NEAR(scale("GiftBox"), 0.8f, 1e-4f) << "the sixth star is reached";
        EXPECT_EQ(Log::count(LogLevel::Warning) - warningsBefore, c.warnings);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(Stars, TheFlyingStarCrossesEverySeventeenSecondsAndRestsThirteenSecondsOnceCaught) {
    GameObject* fly = find("flying_star");
    auto flying = [fly] { return Tweens::IsTweening(fly); };
    struct Probe {
        double t;
        bool flying;
    };
    for (Probe p : {Probe{8.9, false}, {9.1, true}, {15.9, true}, {16.1, false}, {25.9, false}, {26.1, true}}) {
        runUntil(p.t);
        EXPECT_EQ(flying(), p.flying) << "at " << p.t << " s";
    }
    const float startX = fly->transform()->position().x;
    runUntil(27.5);
    EXPECT_GT(std::abs(fly->transform()->position().x - startX), 100.0f) << "it moves along its path";

    videoWatched("RewardStar");
    const double caught = now();
    runUntil(caught + 1.1);  // its bar step
    EXPECT_EQ(counter(), 0);
    EXPECT_FLOAT_EQ(fly->transform()->localPosition().x, -1624.0f);
    EXPECT_FLOAT_EQ(scale("flying_star"), 1.0f);
    for (Probe p : {Probe{caught + 1 + 12.9, false}, {caught + 1 + 13.1, true}}) {
        runUntil(p.t);
        EXPECT_EQ(flying(), p.flying) << p.t - caught << " s after the catch";
    }
}

TEST_F(Stars, AFlyingStarShownWhileTheLockPopupIsUpStaysParked) {
    for (bool popupUp : {false, true}) {
        SCOPED_TRACE(popupUp ? "popup up" : "popup down");
        fresh();
        frame();
        GameObject* fly = find("flying_star");
        GameObject* popup = find("Canvas")->transform()->Find("LockPopup")->gameObject();
        fly->GetComponent<flying_star>()->lockpop = popup;
        popup->SetActive(popupUp);
        fly->SetActive(false);  // the place goes and comes back
        fly->SetActive(true);
        runFor(9.2);
        EXPECT_EQ(Tweens::IsTweening(fly), !popupUp);
        runFor(20.0);
        if (popupUp) {
            EXPECT_FLOAT_EQ(fly->transform()->localPosition().x, -1624.0f);
        }
    }
}
