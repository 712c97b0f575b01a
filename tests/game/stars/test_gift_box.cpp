// The gift box of the star room opened by taps: three locked items handed out one by one, then
// openings with one, none (all unlocked by videos first) and any item once the cycle is complete.
#include <algorithm>
#include <vector>

#include "StarRoom.h"

using namespace starroom;

namespace {

struct Gift {
    const char* holder;
    const char* item;
    const char* lockKey;
    const char* giftKey;
};
const Gift kGifts[] = {{"GiftCar", "Car", "pc_save", "pc_gift"},
                       {"GiftBall", "Ball", "ball_save", "ball_gift"},
                       {"GiftDrum", "Drum", "piano_save", "piano_gift"}};
const char* const kSlots[] = {"Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6"};

class GiftBox : public StarRoom {
protected:
    // As after the sixth star: a full bar, the box out, both hidden stars collected.
    void sixStarsIn() {
        for (const char* s : kSlots) setScale(s, 1.0f);
        setScale("GiftBox", 0.8f);
        setScale("StarA", 0.0f);
        setScale("StarB", 0.0f);
    }
    // Taps the box with the draw seeded; returns the index the box will draw among `candidates`.
    int open(unsigned seed, int candidates) {
        Random::InitState(seed);
        const int expect = Random::Range(0, std::max(candidates, 1));
        Random::InitState(seed);
        tap("GiftBox");
        return expect;
    }
    static bool itemShown(const Gift& g) {
        return find("Room")->transform()->Find(g.holder)->GetChild(0)->gameObject()->activeSelf();
    }
    static std::vector<const Gift*> lockedGifts() {
        std::vector<const Gift*> out;
        for (const Gift& g : kGifts)
            if (key(g.lockKey) != 1) out.push_back(&g);
        return out;
    }
    // The bar empties at once and the stars come back 5 s after the opening, buttons on.
    void expectBarAndStarsStartAgain(double opened) {
        for (const char* s : kSlots) EXPECT_FLOAT_EQ(scale(s), 0.0f) << s;
        EXPECT_EQ(counter(), -1);
        runUntil(opened + 4.9);
        EXPECT_FLOAT_EQ(scale("StarA"), 0.0f);
        runUntil(opened + 5.05);
        for (const char* s : {"StarA", "StarB"}) {
            EXPECT_FLOAT_EQ(scale(s), 1.4f) << s;
            EXPECT_TRUE(buttonOn(s)) << s;
        }
    }
};

}  // namespace

TEST_F(GiftBox, ThreeOpeningsHandOutTheLockedItemsAndTheThirdCompletesTheCycle) {
    runFor(1.0);
    for (const Gift& g : kGifts) EXPECT_FALSE(itemShown(g)) << g.item << " is locked, so hidden";
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        star_gotopos::counter = 2;
        sixStarsIn();
        const std::vector<const Gift*> locked = lockedGifts();
        ASSERT_EQ(static_cast<int>(locked.size()), 4 - opening);
        const Gift& chosen = *locked[open(100u + static_cast<unsigned>(opening), static_cast<int>(locked.size()))];
        const double opened = now();

        EXPECT_EQ(key(chosen.lockKey), 1) << chosen.item << " is unlocked for good at once";
        EXPECT_EQ(lockedGifts().size(), locked.size() - 1) << "one item a time";
        EXPECT_EQ(key("CycleComplete"), opening == 3 ? 1 : 0);
        EXPECT_EQ(plays("gift_press"), opening);
        EXPECT_FALSE(buttonOn("GiftBox"));
        tap("GiftBox");  // a second tap before the box is reset does nothing
        EXPECT_EQ(plays("gift_press"), opening);

        // Its gift box shakes 0.2 s after the unlock, goes 0.9 s later, and the item shows 0.5 s after that.
        runUntil(opened + 1.55);
        EXPECT_FALSE(itemShown(chosen));
        EXPECT_EQ(key(chosen.giftKey), 1) << "the gift animation counts as played 1 s after it started";
        runUntil(opened + 1.65);
        EXPECT_TRUE(itemShown(chosen));
        EXPECT_NEAR(find(chosen.holder)->transform()->localPosition().y, 250.0f, 1e-3f);
        EXPECT_NEAR(find("Lid")->transform()->localRotationZ(), 150.0f, 1e-3f) << "the lid flipped open";
        expectBarAndStarsStartAgain(opened);
        // The box's own animation events: open it, then put it away.
        call("GiftBox", "gift_Script", "box_open");
        runFor(0.35);
        EXPECT_EQ(plays("gift_pop"), opening - 1);
        runFor(0.1);
        EXPECT_EQ(plays("gift_pop"), opening);
        runFor(0.6);
        EXPECT_NEAR(scale("OpenBox"), 0.7f, 1e-4f);
        EXPECT_TRUE(shown("Col"));
        call("GiftBox", "gift_Script", "reset_box");
        EXPECT_FLOAT_EQ(scale("OpenBox"), 0.0f);
        EXPECT_FLOAT_EQ(scale("shine12"), 0.0f);
        EXPECT_FLOAT_EQ(find("Lid")->transform()->localRotationZ(), 0.0f);
        EXPECT_FALSE(find("GiftBox")->transform()->Find("Col")->gameObject()->activeSelf());
        EXPECT_TRUE(buttonOn("GiftBox"));
    }
    EXPECT_EQ(logged("instartcortine"), 3);
}

TEST_F(GiftBox, OpeningsWithOneNoneOrAnyItemLeft) {
    struct Case {
        const char* what;
        bool storedBall, storedDrum;  // unlocked in an earlier run, gift boxes opened
        bool cycleComplete;
        int candidates;
        bool giftAnimation;
    };
    const Case cases[] = {
        {"one locked: the others came by video and by an earlier gift", true, false, false, 1, true},
        {"none locked: everything came another way first", true, true, false, 0, false},
        {"cycle complete: any item again, shown without a gift box", true, true, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.storedBall)
            for (const char* k : {"ball_save", "ball_gift"}) PlayerPrefs::SetInt(k, 1);
        if (c.storedDrum)
            for (const char* k : {"piano_save", "piano_gift"}) PlayerPrefs::SetInt(k, 1);
        if (c.cycleComplete) PlayerPrefs::SetInt("CycleComplete", 1);
        runFor(1.0);
        videoWatched("RewardCar");  // the car's reward button grants it first
        EXPECT_FALSE(find("Canvas")->transform()->Find("CarLock")->gameObject()->activeSelf());
        runFor(2.0);
        const int animationsBefore = logged("instartcortine");
        star_gotopos::counter = 4;
        sixStarsIn();
        const std::vector<const Gift*> pool = [&] {
            std::vector<const Gift*> p;
            for (const Gift& g : kGifts)
                if (c.cycleComplete || key(g.lockKey) != 1) p.push_back(&g);
            return p;
        }();
        ASSERT_EQ(static_cast<int>(pool.size()), c.candidates);
        const int pick = open(7u, c.candidates);
        const double opened = now();

        EXPECT_EQ(key("CycleComplete"), 1) << "no item left locked";
        for (const Gift& g : kGifts) EXPECT_EQ(key(g.lockKey), 1) << g.item;
        if (c.candidates > 0) {
            const Gift& chosen = *pool[pick];
            if (!c.cycleComplete) {  // an item handed out already shows before the box opens
                runUntil(opened + 0.45);
                EXPECT_FALSE(itemShown(chosen)) << chosen.item;
            }
            runUntil(opened + (c.giftAnimation ? 1.65 : 0.55));
            EXPECT_TRUE(itemShown(chosen)) << chosen.item;
            EXPECT_NEAR(find(chosen.holder)->transform()->localPosition().y, 250.0f, 1e-3f);
        } else {
            EXPECT_EQ(logged("no locked gift left: the cycle is complete"), 1);
        }
        EXPECT_EQ(logged("instartcortine") - animationsBefore, c.giftAnimation ? 1 : 0);
        expectBarAndStarsStartAgain(opened);
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}
