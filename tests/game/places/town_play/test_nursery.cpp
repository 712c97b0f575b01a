// The nursery: rolled mats unroll on their own spot only and roll up again at a tap; sleeping
// heads wake their places and bring back the sleeper named there.
#include <cmath>
#include <string>

#include "TownPlay.h"
#include "places/home_town/BedCollider.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace townplay {
namespace {

class Nursery : public TownPlay {
protected:
    static std::string spot(int i) { return "Nursery/Vosti" + std::to_string(i); }
    static BedCollider* beds() { return part<BedCollider>("Nursery"); }
    static float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

const char* const kMats[] = {"Green", "Red", "Purple"};

// Every mat on every spot: only Green on Vosti1, Red on Vosti2 and Purple on Vosti3 unroll; the
// mat hidden in the finger is let go without a fault and stays hidden.
TEST_F(Nursery, OnlyTheMatOfTheSpotsColourUnrollsThere) {
    for (int m = 0; m < 3; ++m) {
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE(std::string(kMats[m]) + " on " + spot(s));
            open("nursery");
            const std::string mat = std::string("Items/") + kMats[m];
            const bool fits = m + 1 == s;
            carry(mat, spot(s));
            EXPECT_GE(logged("working"), 1);
            EXPECT_EQ(shown(mat), !fits);
            EXPECT_FLOAT_EQ(part<Image>(spot(s))->color.a, fits ? 1.0f : 0.2f);
            EXPECT_EQ(part<Animation>(spot(s))->isPlaying(), fits);
            if (fits) {
                EXPECT_LT(distance(where(mat), where(spot(s))), 0.01f);
                EXPECT_FALSE(inHand());
            }
            frame(5);
            EXPECT_EQ(shown(mat), !fits);
            EXPECT_EQ(errors(), 0);
        }
    }
}

TEST_F(Nursery, AnUntaggedItemIsNoMat) {
    open("nursery");
    carry("Items/Ball", spot(1));
    EXPECT_TRUE(shown("Items/Ball"));
    EXPECT_FLOAT_EQ(part<Image>(spot(1))->color.a, 0.2f);
}

TEST_F(Nursery, ATapRollsTheLaidMatUpAndTheSpotIsGone) {
    open("nursery");
    // Before a mat is laid, and with another spot's number, a tap does nothing.
    for (int s = 1; s <= 3; ++s) {
        tap(spot(s));
        call(spot(s), "SleepingMatCollider", "SleepingMatClicked", Value{s % 3 + 1});
        EXPECT_TRUE(shown(spot(s)));
    }
    carry("Items/Green", spot(1));
    call(spot(1), "SleepingMatCollider", "SleepingMatClicked", Value{2});
    EXPECT_TRUE(shown(spot(1)));
    EXPECT_FALSE(shown("Items/Green"));

    tap(spot(1));
    EXPECT_FALSE(shown(spot(1)));
    EXPECT_TRUE(shown("Items/Green"));
    EXPECT_LT(distance(where("Items/Green"), where(spot(1))), 0.01f);
    // The spot is gone: the mat dropped where it was stays a rolled mat.
    carry("Items/Green", spot(1));
    EXPECT_TRUE(shown("Items/Green"));
}

// Waking a place whose sleeper has no name: the head (and the mat's blanket) go, the place's
// collider (and the mat's button) come on, and no character matches.
TEST_F(Nursery, WakingEachPlace) {
    struct Row {
        int position;
        const char* head;
        const char* blanket;  // nullptr: a bed
        const char* place;
    };
    const Row rows[] = {{1, "Head1", nullptr, "Bed1"},
                        {2, "Head2", nullptr, "Bed2"},
                        {3, "Head3", "Blanket1", "Vosti1"},
                        {4, "Head4", "Blanket2", "Vosti2"},
                        {5, "Head5", "Blanket3", "Vosti3"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.position);
        open("nursery");
        const std::string place = std::string("Nursery/") + r.place;
        part<BoxCollider2D>(place)->setEnabled(false);
        if (auto* b = at(place)->GetComponent<Button>()) b->setEnabled(false);
        tap(std::string("Nursery/") + r.head);
        EXPECT_FALSE(shown(std::string("Nursery/") + r.head));
        if (r.blanket) {
            EXPECT_FALSE(shown(std::string("Nursery/") + r.blanket));
            EXPECT_TRUE(part<Button>(place)->enabled());
        }
        EXPECT_TRUE(part<BoxCollider2D>(place)->enabled());
        EXPECT_EQ(logged("NotMatched"), 2);
        EXPECT_FALSE(shown("Nursery/BabyBoy1"));
        EXPECT_FALSE(shown("Nursery/BabyGirl2"));
    }
}

TEST_F(Nursery, AnUnknownPlaceWakesNothing) {
    open("nursery");
    part<BoxCollider2D>("Nursery/Bed1")->setEnabled(false);
    for (int p : {0, 6, -1}) beds()->HeadCLicked(p);
    EXPECT_EQ(logged("NotMatched"), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(shown("Nursery/Head" + std::to_string(i)));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(shown("Nursery/Blanket" + std::to_string(i)));
    EXPECT_FALSE(part<BoxCollider2D>("Nursery/Bed1")->enabled());
}

// Laying a sleeper down shows the head picture of that baby; waking the place brings that baby back.
TEST_F(Nursery, ASleeperLaidDownWakesAsThemselves) {
    open("nursery");
    at("Nursery/Head4")->SetActive(false);
    at("Nursery/Blanket2")->SetActive(false);
    beds()->BedTrigger("BabyGirl2", "Vosti2");
    EXPECT_TRUE(shown("Nursery/Head4"));
    EXPECT_TRUE(shown("Nursery/Blanket2"));
    EXPECT_FALSE(part<Button>("Nursery/Vosti2")->enabled());
    ASSERT_TRUE(part<Image>("Nursery/Head4")->sprite);
    EXPECT_EQ(part<Image>("Nursery/Head4")->sprite->name, "head8");

    tap("Nursery/Head4");
    EXPECT_TRUE(shown("Nursery/BabyGirl2"));
    EXPECT_FALSE(shown("Nursery/BabyBoy1"));
    EXPECT_EQ(logged("NotMatched"), 1);
    EXPECT_TRUE(part<Button>("Nursery/Vosti2")->enabled());
}

TEST_F(Nursery, LayingDownByUnknownNames) {
    open("nursery");
    beds()->BedTrigger("BabyGirl2", "Vosti2");
    // An unknown place records nothing: the picture goes to the place laid last.
    beds()->BedTrigger("BabyBoy1", "Attic");
    EXPECT_EQ(part<Image>("Nursery/Head4")->sprite->name, "head0");
    // An unknown baby records the place and name but shows no picture.
    const Sprite* before = part<Image>("Nursery/Head1")->sprite;
    beds()->BedTrigger("Stranger", "Bed1");
    EXPECT_EQ(logged("Character Not Matched"), 1);
    EXPECT_EQ(part<Image>("Nursery/Head1")->sprite, before);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Nursery, TheFirstBedControllerStaysPublished) {
    open("nursery");
    BedCollider* first = beds();
    EXPECT_EQ(BedCollider::_instance.get(), first);
    Instantiate(at("Nursery"), at("Items")->transform());
    EXPECT_EQ(BedCollider::_instance.get(), first);
}

}  // namespace
}  // namespace townplay
