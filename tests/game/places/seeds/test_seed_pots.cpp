// Seed pots: the seed item and the watering can held over pots in sequences (what is sown, what
// grows, what an emptying forgets), an untagged pot, a grown pot under the can, a garden whose
// seed item has gone, and the trees and the toy car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "places/home_town/seed_action.h"
#include "platform/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/MVQ_GameData.h"
#include "support/FixtureRun.h"

using namespace pw;

namespace {

// Plays a garden scene by moving the seed item and the watering can onto pots, so that sowing and
// growing come about through physics contact, while emptying a pot is a mouse tap. Sequences are
// written as short texts that step() turns into holds and taps, followed by a wait. A pot's state
// is read from two places: its own button, collider and picture tell whether it has grown, and the
// seed item's component remembers what was sown. That memory is shared by the pots and goes when
// the seed item is destroyed. SetUp opens the garden, and the table test opens it afresh for each
// case.
class SeedPots : public pw::testkit::FixtureRun {
protected:
    void SetUp() override { open(); }
    void open() {
        beginRun("pw_places_seeds");
        startPlatform("places/seeds");
        InputSystem::get().setScreenSize(1000, 1000);
        // A failed ASSERT leaves open() and not the test that called it.
        ASSERT_TRUE(Engine::get().scenes().loadNow("garden").ok);
        frame();
    }
    static void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
    static void runFor(double s) { Engine::get().runUntil(Engine::get().time() + s, 0.02); }
    // World to screen: the origin sits at the middle of the 1000x1000 screen and one unit is 100
    // pixels, so world (1, -2) becomes (600, 300). It must agree with the screen size set in
    // open(), or taps land beside their targets.
    static Vec2 px(Vec3 w) { return {500.0f + w.x * 100.0f, 500.0f + w.y * 100.0f}; }

    // Holds the seed item or the can over a pot for a few steps, then puts it back where it waits.
    static void hold(const std::string& item, int pot) {
        Transform* t = find(item)->transform();
        const Vec3 home = t->position();
        t->setPosition(find("plant" + std::to_string(pot))->transform()->position());
        // The position is set directly, so physics needs steps to notice the overlap. The two
        // frames after the return let the contact end, so the next hold counts as a new entry.
        frame(3);
        t->setPosition(home);
        frame(2);
    }
    static void tap(const std::string& n) {
        InputSystem::get().pushMouseMove(px(find(n)->transform()->position()));
        InputSystem::get().pushMouseButton(0, true);
        // Press and release fall in separate frames, so the input system sees the button held
        // before it is let go.
        frame();
        InputSystem::get().pushMouseButton(0, false);
        frame();
    }
    // A tap on the pot, the way the child empties a grown one.
    static void tap(int pot) { tap("plant" + std::to_string(pot)); }
    static void step(const std::string& s) {
        // The pot number is the last character alone: "water 5" gives '5' - '0' = 5. Pots with two
        // digits would not work.
        const int pot = s.back() - '0';
        if (s.rfind("sow", 0) == 0) hold("Seed", pot);
        else if (s.rfind("water", 0) == 0) hold("Shower", pot);
        else if (s.rfind("tap", 0) == 0) tap(pot);
        runFor(0.5);  // a growth has played its frames
    }
    static bool grown(int pot) {
        GameObject* p = find("plant" + std::to_string(pot));
        // Both halves are required: a grown pot takes taps through its button and has its collider
        // off. A pot in a mixed state counts as not grown.
        return p->GetComponent<Button>()->enabled() && !p->GetComponent<BoxCollider2D>()->enabled();
    }
    static std::string sprite(int pot) {
        const Sprite* s = find("plant" + std::to_string(pot))->GetComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    // Asks the seed item's component, so it needs the seed item to be alive. The test that
    // destroys it does not call this.
    static bool sown(int pot) { return seed_action::Instance()->mark(pot); }
};

}  // namespace

TEST_F(SeedPots, SowingWateringAndEmptyingInSequence) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<int> grownPots;
        std::vector<int> sownPots;
    };
    // Growing does not use up the mark, which is why a grown pot is also listed as sown. In the
    // emptying case pot 2 grows and is tapped empty, which wipes the mark of pot 5 as well, so
    // "water 5" finds nothing sown. The case after it differs by one more "sow 5", and then pot 5
    // alone grows and is marked.
    const Case cases[] = {
        {"watering an empty pot does nothing", {"water 1"}, {}, {}},
        {"sown, then watered: it grows", {"sow 1", "water 1"}, {1}, {1}},
        {"sowing one pot sows no other", {"sow 1", "water 2"}, {}, {1}},
        {"emptying one pot forgets every sown pot",
         {"sow 2", "sow 5", "water 2", "tap 2", "water 5"},
         {},
         {}},
        {"sown again after the emptying, it grows", {"sow 2", "sow 5", "water 2", "tap 2", "sow 5", "water 5"}, {5}, {5}},
        {"a pot not tagged for plants is sown but never grows", {"sow 3", "water 3"}, {}, {3}},
        {"an empty pot is no button", {"sow 4", "tap 4", "water 4"}, {4}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        for (const std::string& s : c.steps) step(s);
        // All five pots are compared, not just those named in the steps, so a sowing or an
        // emptying that spills over to a neighbour is caught.
        for (int pot = 1; pot <= 5; ++pot) {
            const bool wantGrown = std::find(c.grownPots.begin(), c.grownPots.end(), pot) != c.grownPots.end();
            const bool wantSown = std::find(c.sownPots.begin(), c.sownPots.end(), pot) != c.sownPots.end();
            EXPECT_EQ(grown(pot), wantGrown) << "plant" << pot;
            EXPECT_EQ(sprite(pot), wantGrown ? "grow3" : "pot_empty") << "plant" << pot;
            EXPECT_EQ(sown(pot), wantSown) << "plant" << pot;
        }
        EXPECT_EQ(Log::count(LogLevel::Error), 0);
    }
}

TEST_F(SeedPots, AGrownPotIgnoresTheCanUntilItIsEmptied) {
    step("sow 1");
    step("water 1");
    ASSERT_TRUE(grown(1));
    step("water 1");
    EXPECT_EQ(sprite(1), "grow3") << "the frames do not start over";
    step("tap 1");
    EXPECT_FALSE(grown(1));
    EXPECT_EQ(sprite(1), "pot_empty");
    // Checked apart from grown(), which already turns false when the button goes off. Without the
    // collider the pot could not be touched by the seed or the can again.
    EXPECT_TRUE(find("plant1")->GetComponent<BoxCollider2D>()->enabled());
    step("sow 1");
    step("water 1");
    EXPECT_TRUE(grown(1));
    EXPECT_EQ(sprite(1), "grow3");
}

TEST_F(SeedPots, WithTheSeedItemGoneNothingGrowsAndAnEmptyingStillWorks) {
    // Two pots are prepared for two questions: pot 1 is sown but still dry, to be watered without
    // the seed item, and pot 2 has grown, to be emptied without it.
    step("sow 1");
    step("sow 2");
    step("water 2");
    ASSERT_TRUE(grown(2));
    pw::Destroy(find("Seed"));
    // Gives the destruction a frame to finish before the instance is checked.
    frame();
    ASSERT_FALSE(seed_action::Instance());
    step("water 1");
    EXPECT_FALSE(grown(1)) << "what the seed item remembered went with it";
    step("tap 2");
    EXPECT_FALSE(grown(2));
    EXPECT_EQ(sprite(2), "pot_empty");
    EXPECT_EQ(Log::count(LogLevel::Error), 0);
}

TEST_F(SeedPots, TheTreesShakeAndComeBackAndTheCarScores) {
    for (const char* tree : {"Tree1", "Tree2"}) {
        SCOPED_TRACE(tree);
        Transform* t = find(tree)->transform();
        tap(tree);
        float most = 0;
        for (int i = 0; i < 20; ++i) {
            frame();
            // Angles are read from 0 to 360, so a lean to the other side comes back as a large
            // number: 358 stands for -2 and counts as 2 here.
            most = std::max(most, std::abs(t->localEulerAngles().z > 180 ? t->localEulerAngles().z - 360
                                                                         : t->localEulerAngles().z));
        }
        EXPECT_GT(most, 0.0f);
        // The swing stays within 2 degrees either way; the extra 0.001 allows for rounding in the
        // angle conversion.
        EXPECT_LE(most, 2.0f + 1e-3f);
        runFor(0.3);
        EXPECT_NEAR(t->localEulerAngles().z, 0.0f, 1e-3f);
    }
    tap("Car");
    tap("Car");
    // Progress adds up over taps: this is the total after both.
    EXPECT_FLOAT_EQ(MVQ_GameData::GetAchievementProgressData("Car"), 100.0f);
}
