// Ice, hammer and diamond games: the ice block's blows, the pop-up mouse's timers and reactions,
// the ice ball's push, the girl's walk, the hammer tip rubbing a diamond and the diamond piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TownGamesRun.h"
#include "places/home_town/DiamondColliderController.h"
#include "places/home_town/GirlCharMove.h"
#include "places/home_town/HammerIceHit.h"
#include "places/home_town/HammerMouseController.h"
#include "places/home_town/IceBallForce.h"
#include "platform/anim/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pw;
using pw::testkit::Finger;

namespace {

// Fixture for the "ice_games" scene. The helpers read what a player would see (alpha, sprite name,
// scale) and find their object anew on each call, so they stay valid when a test reloads the scene
// for another row.
class IceGames : public pw::testkit::TownGamesRun {
protected:
    void SetUp() override {
        open("ice_games");
        frame();
    }
    static float alpha(const std::string& n) { return comp<Image>(n)->color.a; }
    // An image without a sprite gives an empty name, so the comparison fails with a readable
    // message instead of following a null pointer.
    static std::string sprite(const std::string& n) {
        const Sprite* s = comp<Image>(n)->sprite;
        return s ? s->name : "";
    }
    // The mouse shows its state by its scale: 1 while it is up, 0 while it is hidden.
    static float mouseScale() { return find("Mouse")->transform()->localScale().x; }
    static bool stunned() { return comp<HammerMouseController>("Mouse")->hammerHit; }
    // Inactive objects are not found by name, so the stars are reached through the mouse.
    static GameObject* starsObj() { return find("Mouse")->transform()->Find("Stars")->gameObject(); }
    static bool starsShown() { return starsObj()->activeSelf(); }
    static bool mouseCollider() { return comp<BoxCollider2D>("Mouse")->enabled(); }
    // Puts the object on the mouse and takes it back to where it came from. Each move runs two
    // frames, so a blow takes four frames, or 0.08 s, and ends with the two apart.
    static void hammerBlow(const std::string& with = "Hammer") {
        const Vec2 home = at(with);
        moveTo(with, at("Mouse"));
        moveTo(with, home);
    }
    static void tapMouse() {
        Finger::press(at("Mouse"));
        Finger::release();
    }
};

TEST_F(IceGames, TwoBlowsFreeTheTurtleAndAThirdDoesNotRestartTheBreak) {
    // The objects are fetched before the break and kept as pointers, because the game object is
    // inactive at the end and can't be found by name then.
    GameObject* game = find("IceGame");
    auto* ice = game->GetComponent<HammerIceHit>();
    Image* iceImage = comp<Image>("Ice");
    Image* crackImage = comp<Image>("Crack");
    Transform* crack = crackImage->transform();

    ice->HammerHitSound();
    EXPECT_EQ(ice->count, 1);
    // The crack's scale is 1.5 after the first blow and 2.5 after the third, so it grows by 0.5 a
    // blow on average.
    EXPECT_FLOAT_EQ(crack->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(crack->localScale().z, 0.0f);
    EXPECT_TRUE(find("HitParticle")->activeSelf()) << "the first blow shows the hit particles";
    // Stopped by hand, so that finding it playing after the next blow proves that this blow
    // started it.
    comp<ParticleSystem>("Chips")->Stop();

    frame();
    comp<ParticleSystem>("BreakParticle")->Stop();
    ice->HammerHitSound();
    EXPECT_TRUE(comp<ParticleSystem>("Chips")->isPlaying()) << "a later blow plays every hit particle system";
    EXPECT_TRUE(comp<ParticleSystem>("BreakParticle")->isPlaying());
    // The break is timed from this second blow, and the end of the test is measured from here.
    const double broke = now();

    runFor(1.0);
    // Stopped again halfway through the break, so a third blow that restarted the break would be
    // seen by its particles.
    comp<ParticleSystem>("BreakParticle")->Stop();
    ice->HammerHitSound();
    EXPECT_EQ(ice->count, 3);
    EXPECT_FLOAT_EQ(crack->localScale().x, 2.5f) << "the third blow still grows the crack";
    EXPECT_FALSE(comp<ParticleSystem>("BreakParticle")->isPlaying()) << "but does not break the ice again";
    EXPECT_FLOAT_EQ(alpha("Turtle"), 0.0f);

    // The third blow came 1 s into the break. Had it begun the wait anew, the end would come about
    // a second later and the checks below would still find the ice.
    Engine::get().runUntil(broke + 2.05, 0.02);
    EXPECT_FALSE(game->activeSelf());
    EXPECT_FALSE(iceImage->enabled());
    EXPECT_FALSE(crackImage->enabled());
    EXPECT_EQ(comp<Image>("Turtle")->color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(comp<Button>("Turtle")->interactable);
}

// The mouse hides and pops up on its own, each wait a whole 3 or 4 s.
TEST_F(IceGames, MousePopsUpAndHidesEveryThreeOrFourSeconds) {
    // Each seed gives its own run of waits, and the rule must hold in every one of them.
    for (unsigned seed : {1u, 5u, 77u}) {
        SCOPED_TRACE(seed);
        open("ice_games", seed);
        frame();
        std::vector<double> changes;
        float last = mouseScale();
        const double start = now();
        // With waits of at most 4 s, 40 s hold at least nine changes, so the eight asked for below
        // leave some room.
        while (now() < start + 40.0) {
            frame();
            if (mouseScale() != last) {
                changes.push_back(now());
                last = mouseScale();
            }
        }
        ASSERT_GE(changes.size(), 8u);
        bool three = false, four = false;
        // Starts at the second change. The time before the first one isn't a full wait between two
        // changes, as a frame had passed before the watch began.
        for (size_t i = 1; i < changes.size(); ++i) {
            const double wait = changes[i] - changes[i - 1];
            // Changes are only noticed at the end of a 0.02 s frame, so a wait can look up to a
            // frame off. The 0.03 s tolerance covers that and still keeps 3 and 4 apart.
            three |= std::abs(wait - 3.0) < 0.03;
            four |= std::abs(wait - 4.0) < 0.03;
            EXPECT_TRUE(std::abs(wait - 3.0) < 0.03 || std::abs(wait - 4.0) < 0.03) << "wait " << wait;
        }
        EXPECT_TRUE(three && four) << "both waits are drawn";
    }
}

TEST_F(IceGames, MouseReactsToTheHammerAndTheFinger) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // "hammer", "stone", "tap", "wait1"
        // Right after the steps.
        bool stars, stun, collider;
        const char* sprite;
        // 5.1 s after the last step.
        bool starsLater, stunLater;
        const char* spriteLater;
    };
    // The collider is off exactly in the rows where the mouse is stunned. The last row shows that
    // a tap still gets through then: the picture turns angry while the stars, the stun and the
    // disabled collider stay as they were.
    const std::vector<Case> cases = {
        {"a hammer blow stuns it", {"hammer"}, true, true, false, "mouse_hit", false, false, "mouse_normal"},
        {"another object does nothing", {"stone"}, false, false, true, "mouse_normal", false, false, "mouse_normal"},
        {"a tap makes it angry", {"tap"}, false, false, true, "mouse_angry", false, false, "mouse_normal"},
        {"a tap while stunned makes it angry at once", {"hammer", "wait1", "tap"}, true, true, false, "mouse_angry", false, false,
         "mouse_normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("ice_games");
        frame();
        for (const std::string& s : c.steps) {
            if (s == "hammer") hammerBlow();
            else if (s == "stone") hammerBlow("Stone");
            else if (s == "tap") tapMouse();
            else if (s == "wait1") runFor(1.0);
        }
        EXPECT_EQ(starsShown(), c.stars);
        EXPECT_EQ(stunned(), c.stun);
        EXPECT_EQ(mouseCollider(), c.collider);
        EXPECT_EQ(sprite("Mouse"), c.sprite);
        // Just longer than the 5 s stun, so every reaction has worn off, whichever step came last.
        runFor(5.1);
        EXPECT_EQ(starsShown(), c.starsLater);
        EXPECT_EQ(stunned(), c.stunLater);
        // Expected in every row, so the table has no column for it.
        EXPECT_TRUE(mouseCollider());
        EXPECT_EQ(sprite("Mouse"), c.spriteLater);
    }
}

// The blow cancels the pending hide: the stunned mouse stays up for 5 s, then hides.
TEST_F(IceGames, StunnedMouseStaysUpFiveSecondsThenHides) {
    hammerBlow();
    // Read after the blow's four frames, so the stun began up to 0.08 s earlier. The checks at 4.9
    // and 5.1 s leave room for that.
    const double hit = now();
    const float turned = starsObj()->transform()->localRotationZ();
    frame();
    // The remainder takes out full turns: from 0 to 359 degrees the plain difference is -359,
    // which becomes 1.
    EXPECT_NEAR(std::remainder(turned - starsObj()->transform()->localRotationZ(), 360.0f), 1.0f, 1e-3f)
        << "the stars turn a degree a frame, backwards";
    // A hide still pending from before the blow would have come after 3 or 4 s, so a mouse still
    // at full scale here shows that it was cancelled.
    Engine::get().runUntil(hit + 4.9, 0.02);
    EXPECT_FLOAT_EQ(mouseScale(), 1.0f);
    EXPECT_TRUE(stunned());
    Engine::get().runUntil(hit + 5.1, 0.02);
    EXPECT_FLOAT_EQ(mouseScale(), 0.0f);
    EXPECT_FALSE(stunned());
    EXPECT_FALSE(starsShown());
}

TEST_F(IceGames, IceBallGetsOneStepOfARandomForce) {
    auto* ball = comp<IceBallForce>("IceBall");
    auto* rb = comp<Rigidbody2D>("IceBall");
    Finger::tapAt(at("IceBall"));
    frame(3);
    // A force of zero would let the velocity checks below pass without any push.
    ASSERT_NE(ball->x, 0.0f);
    EXPECT_LE(std::abs(ball->x), 100.0f);
    EXPECT_LE(std::abs(ball->y), 100.0f);
    const float dt = static_cast<float>(Engine::get().fixedDeltaTime());
    const Vec2 v = rb->velocity();
    // For a mass of 1, a force of 100 over a 0.02 s step gives a velocity of 2, where an impulse
    // of 100 would give 100.
    EXPECT_NEAR(v.x, ball->x / rb->mass() * dt, 1e-3f) << "a force for one step, not an impulse";
    EXPECT_NEAR(v.y, ball->y / rb->mass() * dt, 1e-3f);
    frame(5);
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-4f) << "added once";
}

TEST_F(IceGames, GirlFirstFrameByHowSheStands) {
    struct Case {
        const char* what;
        float x, scaleX, tempScale;
        bool left;
        float xAfter, scaleAfter;
        bool leftAfter, iceShown;
    };
    // Scale 1 faces left and -1 right, a step is 0.2 a frame, and the ends are at -1 and 1. At the
    // left end she turns and steps in the same frame, reaching -0.8, but at the right end she
    // stays at 1. The ice disappears only in the rows where she turns from left to right; the girl
    // who already walks right keeps it.
    const std::vector<Case> cases = {
        {"walking left", 0.0f, 1.0f, 1.0f, true, -0.2f, 1.0f, true, true},
        {"facing right while walking left turns at once", 0.0f, -1.0f, 1.0f, true, 0.2f, -1.0f, false, false},
        {"at the left end she turns and walks right", -1.0f, 1.0f, 1.0f, true, -0.8f, -1.0f, false, false},
        {"at the right end she stops to pick ice", 1.0f, -1.0f, -1.0f, false, 1.0f, 1.0f, true, true},
        {"walking right", 0.0f, -1.0f, -1.0f, false, 0.2f, -1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frame follows the load here, so the single frame below is the girl's first and shows
        // exactly one step.
        open("ice_games");
        auto* girl = comp<GirlCharMove>("Girl");
        Transform* t = girl->transform();
        t->setLocalPosition({c.x, -2, 0});
        t->setLocalScale({c.scaleX, 1, 1});
        girl->tempScale = c.tempScale;
        girl->left = c.left;
        girl->right = !c.left;
        girl->MovingStart();
        frame();
        EXPECT_NEAR(t->localPosition().x, c.xAfter, 1e-4f);
        EXPECT_FLOAT_EQ(t->localPosition().y, -2.0f);
        EXPECT_FLOAT_EQ(t->localScale().x, c.scaleAfter);
        EXPECT_EQ(girl->left, c.leftAfter);
        EXPECT_EQ(girl->right, !c.leftAfter);
        EXPECT_EQ(comp<Image>("ToolIce")->enabled(), c.iceShown);
    }
}

TEST_F(IceGames, GirlWalksToTheLeftEndAndBackThenPicksIce) {
    auto* girl = comp<GirlCharMove>("Girl");
    Transform* t = girl->transform();
    girl->MovingStart();
    float minX = 0;
    int frames = 0;
    // The frame limit ends the loop if she never stops. The way from one end to the other takes
    // only ten steps of 0.2.
    while (girl->isStart && frames < 200) {
        frame();
        ++frames;
        minX = std::min(minX, t->localPosition().x);
    }
    ASSERT_FALSE(girl->isStart) << "she stops at the right end";
    // She may pass the end by up to one step of 0.2 before she turns, and the tolerance adds a
    // little for rounding.
    EXPECT_NEAR(minX, -1.0f, 0.21f);
    EXPECT_GE(t->localPosition().x, 1.0f - 1e-4f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f) << "already facing left";
    EXPECT_TRUE(girl->left);
    EXPECT_FALSE(comp<Image>("ToolIce")->enabled()) << "the ice left her tool at the left end";
    // The animator is given one more frame after the stop before its state is read.
    frame();
    EXPECT_TRUE(comp<Animator>("Girl")->GetCurrentAnimatorStateInfo().IsName("Pick"));

    // Called directly here instead of waiting for the animation. It puts the ice back on her tool,
    // ready for the next walk.
    girl->PickIce2();
    EXPECT_TRUE(comp<Image>("ToolIce")->enabled());
    girl->MovingStart();
    const float x = t->localPosition().x;
    frame();
    EXPECT_LT(t->localPosition().x, x) << "off to the left again";

    girl->ChangeDirection();
    EXPECT_FALSE(girl->left);
    EXPECT_TRUE(girl->right);
    EXPECT_FLOAT_EQ(girl->tempScale, -1.0f);
    // The whole vector is compared, so this also fixes that turning her sets the z scale to 0.
    EXPECT_EQ(t->localScale(), (Vec3{-1, 1, 0}));
}

TEST_F(IceGames, HammerTipRubsTheDiamondVisibleThenFreesIt) {
    const Vec2 home = at("HammerTip");
    // Another body on the diamond is logged but doesn't make it any more visible.
    moveTo("Stone", at("Diamond"));
    EXPECT_FLOAT_EQ(alpha("Diamond"), 0.0f);
    EXPECT_TRUE(Log::contains("Collide with : Stone"));
    // Moved well away, so that from here on the hammer tip alone touches the diamond.
    moveTo("Stone", {-2, -4.5f});

    const Vec2 gem = at("Diamond");
    // The tip rubs to and fro over the diamond, so its body never falls asleep.
    auto rub = [&](int i) {
        // Even calls put the tip right on the diamond and odd ones 0.01 beside it, so its position
        // changes with each call.
        find("HammerTip")->transform()->setPosition({gem.x + (i % 2) * 0.01f, gem.y, 0});
        frame();
    };
    rub(0);
    EXPECT_TRUE(Log::contains("Hammer Tip"));
    float last = alpha("Diamond");
    EXPECT_GT(last, 0.0f);
    int steps = 0;
    // At 0.005 a frame the diamond needs about 200 frames to become opaque. The limit of 400 stops
    // the loop if the alpha stalls.
    while (alpha("Diamond") < 1.0f && steps < 400) {
        EXPECT_EQ(find("Diamond")->tag, "Gem") << "not free while still faint";
        rub(++steps);
        EXPECT_GT(alpha("Diamond"), last);
        EXPECT_NEAR(alpha("Diamond") - last, 0.005f, 1e-4f);
        last = alpha("Diamond");
    }
    ASSERT_GE(alpha("Diamond"), 1.0f);
    // Alpha isn't cut off at 1, but it may pass it by no more than one step of 0.005.
    EXPECT_LT(alpha("Diamond"), 1.0051f);
    // The diamond is opaque now, and one further rub is given before its tag is expected to
    // change.
    rub(++steps);
    EXPECT_EQ(find("Diamond")->tag, "Untagged");
    EXPECT_FLOAT_EQ(alpha("Diamond"), last) << "a visible diamond only changes its tag";

    // Takes the tip off and puts it back, so that a new contact begins with the diamond already
    // opaque.
    moveTo("HammerTip", home);
    moveTo("HammerTip", at("Diamond"));
    EXPECT_FLOAT_EQ(alpha("Diamond"), last) << "entering again raises nothing";
}

TEST_F(IceGames, DiamondPiecePreviewsAndFillsItsSlot) {
    struct Case {
        const char* what;
        bool allFilled;
        const char* dropOn;  // "" for none
        // After pressing the piece: preview alpha and sprite of the empty slots.
        float pressAlpha;
        const char* pressSprite;
        // After the drop (or release): alphas of the three slots, and the piece shown.
        std::vector<float> after;
        bool pieceShown;
    };
    // Slot3 starts out filled, and Slot1 and Slot2 are empty. Pressing the piece shows it at half
    // alpha in the empty slots. A release clears both previews, and a drop into Slot2 makes that
    // one solid and clears Slot1. On the shelf nothing is placed, and as the finger is still down
    // there, both previews stay at 0.5.
    const std::vector<Case> cases = {
        {"press and release", false, "", 0.5f, "gem_piece", {0, 0, 1}, true},
        {"dropped into its place", false, "Slot2", 0.5f, "gem_piece", {0, 1, 1}, false},
        {"a collider outside DiamondPlace", false, "Shelf", 0.5f, "gem_piece", {0.5f, 0.5f, 1}, true},
        {"no preview when every slot is filled", true, "", 1.0f, "slot_empty", {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("ice_games");
        frame();
        if (c.allFilled)
            for (const char* s : {"Slot1", "Slot2"}) comp<Image>(s)->color = Color{1, 1, 1, 1};
        // Kept as a pointer, because the piece becomes inactive once it is placed and can't be
        // found by name after that.
        GameObject* piece = find("Piece");
        Finger::press(at("Piece"));
        for (const char* s : {"Slot1", "Slot2"}) {
            EXPECT_FLOAT_EQ(alpha(s), c.pressAlpha) << s;
            EXPECT_EQ(sprite(s), c.pressSprite) << s;
        }
        EXPECT_EQ(sprite("Slot3"), "slot_empty") << "a filled slot keeps its picture";
        if (!c.allFilled) {
            EXPECT_EQ(static_cast<RectTransform*>(find("Slot1")->transform())->sizeDelta(), (Vec2{64, 48})) << "native size";
        }
        // Tests the first character, which is the terminator for "". In the drop rows the piece is
        // moved straight onto the target and the finger is never lifted, so the contact alone must
        // place it.
        if (*c.dropOn) {
            moveTo("Piece", at(c.dropOn));
            EXPECT_EQ(piece->activeSelf(), c.pieceShown);
        } else {
            Finger::release();
        }
        const char* slots[] = {"Slot1", "Slot2", "Slot3"};
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(alpha(slots[i]), c.after[i]) << slots[i];
        EXPECT_EQ(piece->activeSelf(), c.pieceShown);
        if (std::string(c.dropOn) == "Slot2") {
            // A filled slot has its collider switched off.
            EXPECT_FALSE(comp<BoxCollider2D>("Slot2")->enabled());
            EXPECT_EQ(sprite("Slot2"), "gem_piece") << "the slot keeps the piece, now solid";
            EXPECT_TRUE(Log::contains("Place"));
        }
    }
}

}  // namespace
