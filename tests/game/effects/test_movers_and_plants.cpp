// Tapped movers on a street and in an aquarium, and plants that shake: a car that drives between
// its turning points with its wheels, smoke and horn; the fish's four-tap cycle through its
// tank; boosts that last 5 s from the latest; the selection screen's car that is already
// driving; a fruit tree that stands emptied for 4 s and a bush that only rustles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/EffectsKit.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/effects/MoveLeftRight.h"
#include "shell/effects/plant_shake.h"

using namespace effects_kit;

namespace {

// One minute of mono sound at 44100 samples a second. The longest wait on a playing source here is
// 10 s, so a source that falls silent was stopped by its component and did not run out of clip.
AudioClipRef longClip(const std::string& n) { return AudioClip::Create(n, 44100 * 60, 1, 44100); }

// Each test begins in a freshly loaded scene whose components have had their first frame. A test
// may call SetUp again to start over, as the boost test does for each mover.
class Movers : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(load("movers"));
        // The clips go in before the frame below, in which the components start, so no start step
        // runs without them.
        for (const char* n : {"Car", "Smoke", "Crab", "Leaves"}) on<AudioSource>(n)->setClip(longClip(n));
        frame();
    }
    static float x(const std::string& n) { return object(n)->transform()->localPosition().x; }
    // The sign of the x scale tells the heading: positive while driving left, -1 while driving
    // right.
    static float facing(const std::string& n) { return object(n)->transform()->localScale().x; }
};

// Local x gained over `seconds` of frames.
float travel(const std::string& n, double seconds) {
    // The result is signed, so a negative gain means the mover went left.
    const float from = object(n)->transform()->localPosition().x;
    runUntil(now() + seconds);
    return object(n)->transform()->localPosition().x - from;
}

}  // namespace

TEST_F(Movers, TheCarDrivesToEachTurningPointTurnsAboutAndSpinsItsWheelsAFrameAtATime) {
    auto* car = on<MoveLeftRight>("Car");
    Transform* tyre = object("Tyre1")->transform();
    auto* smoke = on<ParticleSystem>("Smoke");
    car->randomclik();
    ASSERT_TRUE(car->isStart);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_TRUE(on<AudioSource>("Smoke")->isPlaying());

    // At 6 units a frame, 50 frames take the car from 0 to -300.
    runUntil(now() + 1.0);
    EXPECT_NEAR(x("Car"), -300.0f, 1e-2f);
    EXPECT_NEAR(std::fmod(tyre->localRotationZ(), 360.0f), 250.0f, 1e-2f) << "5 degrees in each of 50 frames";

    // On to the left turning point; in the frame it turns it already drives right.
    float before = x("Car");
    // When the loop ends, `before` holds the place ahead of the turning frame and x("Car") the
    // place after it. From -300, 17 frames reach -402, and the next one turns the car and moves it
    // to -396. The time limit keeps a car that never turns from looping forever.
    while (facing("Car") > 0.0f) {
        before = x("Car");
        frame();
        ASSERT_LT(now(), 3.0);
    }
    EXPECT_LE(before, -400.0f);
    EXPECT_NEAR(x("Car") - before, 6.0f, 1e-3f);
    EXPECT_EQ(facing("Car"), -1.0f);
    EXPECT_TRUE(car->right);
    EXPECT_FALSE(car->left);

    while (facing("Car") < 0.0f) {
        before = x("Car");
        frame();
        ASSERT_LT(now(), 6.0);
    }
    EXPECT_GE(before, 400.0f) << "turns once it has reached the right turning point";
    EXPECT_TRUE(car->left);
    EXPECT_LT(travel("Car", 0.5), 0.0f);

    // On a driving car this call is the stop: smoke, its sound, travel and wheels all end
    // together. The place and angle can be compared exactly because nothing moves them any more.
    car->StartCar();
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_FALSE(on<AudioSource>("Smoke")->isPlaying());
    const float angle = tyre->localRotationZ();
    EXPECT_EQ(travel("Car", 1.0), 0.0f);
    EXPECT_EQ(tyre->localRotationZ(), angle);
}

TEST_F(Movers, FourTapsOnTheTankStartBoostTurnAndStopTheFishAndAFifthStartsItAgain) {
    auto* fish = on<MoveLeftRight>("Fish");
    const Vec2 tank{0, -200};
    EXPECT_EQ(travel("Fish", 0.5), 0.0f) << "still until tapped";

    tap(tank);
    EXPECT_TRUE(fish->isStart);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Fish"), 50.0f) << "the tank also counts each tap";
    // Speed is in canvas units a second, so a second of travel reads it directly: 50 plain, then
    // 150 after the second tap.
    EXPECT_NEAR(travel("Fish", 1.0), -50.0f, 1e-2f);

    tap(tank);
    EXPECT_NEAR(travel("Fish", 1.0), -150.0f, 1e-2f) << "boosted by 100";

    tap(tank);
    EXPECT_EQ(facing("Fish"), -1.0f);
    EXPECT_TRUE(fish->right);
    EXPECT_GT(travel("Fish", 0.5), 0.0f) << "turned about";

    tap(tank);
    EXPECT_FALSE(fish->isStart);
    EXPECT_EQ(fish->count, 0);
    EXPECT_EQ(travel("Fish", 0.5), 0.0f);

    // The stop set the count back to 0 but kept the heading, so this tap acts as a first one and
    // the fish still swims right. Five taps at 50 each make the stored 250.
    tap(tank);
    EXPECT_TRUE(fish->isStart);
    EXPECT_GT(travel("Fish", 0.5), 0.0f) << "on the way it was going";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Fish"), 250.0f);
}

TEST_F(Movers, ABoostLastsFiveSecondsFromTheLatestOne) {
    struct Case {
        const char* mover;
        float base, boosted;
    };
    for (const Case& c : {Case{"Fish", 50, 150}, Case{"cycle", 150, 350}}) {
        SCOPED_TRACE(c.mover);
        // A fresh scene for each mover, so no boost or pending end carries over from the case
        // before.
        SetUp();
        auto* m = on<MoveLeftRight>(c.mover);
        const double t0 = now();
        m->AquraimClicked();
        EXPECT_EQ(m->MovingSpeed, c.boosted);
        runUntil(t0 + 3.0);
        // Boosting again while boosted must not add up: the fish stays at 150, not 250. Only the
        // end moves, from t0 + 5 to t0 + 8, and 7.98 is the last frame before it.
        m->AquraimClicked();
        runUntil(t0 + 7.98);
        EXPECT_EQ(m->MovingSpeed, c.boosted) << "the first boost's end was called off";
        runUntil(t0 + 8.0);
        EXPECT_EQ(m->MovingSpeed, c.base);
    }
}

TEST_F(Movers, OnTheSelectionScreenTheCarIsAlreadyDriving) {
    ASSERT_TRUE(load("2.Selection"));
    frame();
    auto* car = on<MoveLeftRight>("Car");
    EXPECT_TRUE(car->isStart);
    EXPECT_LT(travel("Car", 0.5), 0.0f);
    // One point serves all four taps, since the first stops the car there and the next two leave
    // it standing.
    const Vec2 carAt{x("Car"), 300};
    tap(carAt);
    EXPECT_FALSE(car->isStart) << "the first tap stops it";
    tap(carAt);
    tap(carAt);
    EXPECT_FALSE(car->isStart);
    EXPECT_EQ(travel("Car", 0.5), 0.0f);
    tap(carAt);
    EXPECT_TRUE(car->isStart) << "and the fourth starts it again";
}

TEST_F(Movers, TheHornSoundsUntilTheNextTapOrFiveSecondsAndTheCrabUntilTheNextTap) {
    auto* car = on<MoveLeftRight>("Car");
    AudioSource* horn = on<AudioSource>("Car");
    const double t0 = now();
    car->PlayCarHorn();
    runUntil(t0 + 4.98);
    EXPECT_TRUE(horn->isPlaying());
    runUntil(t0 + 5.0);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_FALSE(car->playhorn);

    const double t1 = now();
    car->PlayCarHorn();
    runUntil(t1 + 2.0);
    car->PlayCarHorn();
    EXPECT_FALSE(horn->isPlaying());
    // This third call sets a new end at t1 + 8. Had the first call's end at t1 + 5 stayed pending,
    // the horn would be silent by the check at 7.9.
    runUntil(t1 + 3.0);
    car->PlayCarHorn();
    runUntil(t1 + 7.9);
    EXPECT_TRUE(horn->isPlaying()) << "the call the second tap dropped does not cut this one short";
    runUntil(t1 + 8.0);
    EXPECT_FALSE(horn->isPlaying());

    auto* crab = on<MoveLeftRight>("Crab");
    AudioSource* click = on<AudioSource>("Crab");
    crab->PlayCrabSound();
    // Twice the horn's limit, to show that the crab's sound has no end of its own.
    runUntil(now() + 10.0);
    EXPECT_TRUE(click->isPlaying());
    crab->PlayCrabSound();
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(Movers, AFruitTreeShakesAndStandsEmptiedForFourSecondsWhileABushOnlyRustles) {
    Transform* tree = object("Tree")->transform();
    Image* look = on<Image>("Tree");
    Button* button = on<Button>("Tree");
    Transform* leaves = tree->GetChild(0);
    const Vec2 treeAt{-400, 420}, bushAt{400, 420};
    const double t0 = now();

    tap(treeAt);
    EXPECT_TRUE(leaves->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(leaves->gameObject()->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(look->sprite->name, "tree_empty");
    EXPECT_FALSE(button->enabled());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Tree branch"), 50.0f);
    float widest = 0;
    // The shake swings to both sides, so the largest absolute angle over many frames is kept; a
    // single sample could catch the tree near upright.
    while (now() < t0 + 0.38) {
        frame();
        widest = std::max(widest, std::fabs(tree->localRotationZ()));
    }
    EXPECT_GT(widest, 0.5f);
    EXPECT_LE(widest, 5.0f + 1e-3f);
    runUntil(t0 + 0.8);
    EXPECT_EQ(tree->localRotationZ(), 0.0f) << "back upright within 0.7 s";

    tap(treeAt);  // the button is off: nothing happens
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Tree branch"), 50.0f);
    EXPECT_FALSE(Tweens::IsTweening(tree));

    runUntil(t0 + 2.0);
    // Calling the method directly passes by the disabled button, so it shakes the tree, adds 50
    // and asks for a refill of its own at t0 + 6.
    on<plant_shake>("Tree")->plantshaking();  // the whistle's call from code still shakes it
    EXPECT_TRUE(Tweens::IsTweening(tree));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Tree branch"), 100.0f);

    // The click landed in the tap's second frame, about t0 + 0.04, so its refill is due just
    // before this moment. The later call from code has not put it off.
    runUntil(t0 + 4.06);  // 4 s after the first tap
    EXPECT_EQ(look->sprite->name, "tree_full");
    EXPECT_TRUE(button->enabled());
    tap(treeAt);
    EXPECT_EQ(look->sprite->name, "tree_empty");
    // Unlike the boosts and the horn, a new shake does not cancel an older refill.
    runUntil(t0 + 6.0);  // the refill the call from code asked for comes early for this tap
    EXPECT_EQ(look->sprite->name, "tree_full");
    // Three shakes counted, tap, call and tap; the tap on the disabled button added nothing.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Tree branch"), 150.0f);

    auto* bush = on<plant_shake>("Bush");
    tap(bushAt);
    EXPECT_TRUE(Tweens::IsTweening(object("Bush")->transform()));
    EXPECT_TRUE(object("Bush")->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(on<Button>("Bush")->enabled());
    EXPECT_EQ(on<Image>("Bush")->sprite->name, "bush");
    // The bush's tap leaves the tree's total where it was.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate Tree branch"), 150.0f);
    // The plant count is a separate total, and it stands at 50 after the tap and this call
    // together.
    bush->plant_ach();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Animate the Plant"), 50.0f);
}
