// Easing curves: ends, shape and overshoot of every ease.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/anim/Ease.h"

using namespace pw;

namespace {

// The shape decides which checks a curve's samples must pass. Monotonic never falls and stays
// within 0 to 1, Overshoots leaves that range by more than 0.01, Bounded falls somewhere yet stays
// inside it, and Flashes must fall somewhere with no check on its range.
enum class Shape { Monotonic, Overshoots, Bounded, Flashes };

struct EaseCase {
    Ease ease;
    Shape shape;
};

// List each ease exactly once: the size check in the first test counts rows, so a doubled row
// could stand in for a missing one.
const EaseCase kCases[] = {
    {Ease::Linear, Shape::Monotonic},      {Ease::InSine, Shape::Monotonic},    {Ease::OutSine, Shape::Monotonic},
    {Ease::InOutSine, Shape::Monotonic},   {Ease::InQuad, Shape::Monotonic},    {Ease::OutQuad, Shape::Monotonic},
    {Ease::InOutQuad, Shape::Monotonic},   {Ease::InCubic, Shape::Monotonic},   {Ease::OutCubic, Shape::Monotonic},
    {Ease::InOutCubic, Shape::Monotonic},  {Ease::InQuart, Shape::Monotonic},   {Ease::OutQuart, Shape::Monotonic},
    {Ease::InOutQuart, Shape::Monotonic},  {Ease::InQuint, Shape::Monotonic},   {Ease::OutQuint, Shape::Monotonic},
    {Ease::InOutQuint, Shape::Monotonic},  {Ease::InExpo, Shape::Monotonic},    {Ease::OutExpo, Shape::Monotonic},
    {Ease::InOutExpo, Shape::Monotonic},   {Ease::InCirc, Shape::Monotonic},    {Ease::OutCirc, Shape::Monotonic},
    {Ease::InOutCirc, Shape::Monotonic},   {Ease::InBack, Shape::Overshoots},   {Ease::OutBack, Shape::Overshoots},
    {Ease::InOutBack, Shape::Overshoots},  {Ease::InElastic, Shape::Overshoots}, {Ease::OutElastic, Shape::Overshoots},
    {Ease::InOutElastic, Shape::Overshoots}, {Ease::InBounce, Shape::Bounded}, {Ease::OutBounce, Shape::Bounded},
    {Ease::InOutBounce, Shape::Bounded},   {Ease::Flash, Shape::Flashes},       {Ease::InFlash, Shape::Flashes},
    {Ease::OutFlash, Shape::Flashes},      {Ease::InOutFlash, Shape::Flashes},
};

}  // namespace

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndHasItsShape) {
    Engine::get().reset();
    static_assert(sizeof(kCases) / sizeof(kCases[0]) == size_t(Ease::COUNT), "every ease has a row");
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(easeName(c.ease));
        // The ends are compared exactly, with no tolerance, so a curve may not stop just short of
        // 1.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << "clamped above";
        // lo and hi start at the ends of the normal range, so they move only when a sample leaves
        // 0 to 1.
        float lo = 0, hi = 1, prev = 0;
        bool monotonic = true;
        // Samples run from 0.001 to 0.999, since both ends were checked above.
        for (int i = 1; i < 1000; ++i) {
            float v = EaseValue(c.ease, float(i) / 1000.0f);
            // A NaN makes the comparisons below false and would slip past min, max and the falling
            // check, so it has to stop the test here.
            ASSERT_TRUE(std::isfinite(v));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The 1e-6 slack keeps float rounding between neighbouring samples from counting as a
            // fall.
            if (v < prev - 1e-6f) monotonic = false;
            prev = v;
        }
        switch (c.shape) {
            case Shape::Monotonic:
                EXPECT_TRUE(monotonic);
                EXPECT_GE(lo, 0.0f);
                EXPECT_LE(hi, 1.0f);
                break;
            case Shape::Overshoots: EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << "goes past an end"; break;
            case Shape::Bounded:
                EXPECT_FALSE(monotonic) << "bounces";
                EXPECT_GE(lo, -1e-6f);
                EXPECT_LE(hi, 1.0f + 1e-6f);
                break;
            case Shape::Flashes: EXPECT_FALSE(monotonic); break;
        }
    }
}

TEST(Easing, ParametersShapeBackAndElastic) {
    Engine::get().reset();
    // A bigger overshoot goes further; a default (0) matches the classic 1.70158.
    EXPECT_EQ(EaseValue(Ease::OutBack, 0.6f, 0.0f), EaseValue(Ease::OutBack, 0.6f, 1.70158f));
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f), EaseValue(Ease::OutBack, 0.6f, 1.0f));
    // Only the fourth argument differs between the two calls, so it must change the curve by
    // itself.
    EXPECT_NE(EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.3f), EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.6f));
    // Both in-out curves pass through the middle at half time, but the sine one must hit 0.5
    // exactly.
    EXPECT_EQ(EaseValue(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_NEAR(EaseValue(Ease::InOutBounce, 0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::OutQuad, std::nanf("")), 0.0f) << "a non-number reads as the start";
}

TEST(Easing, NamesRoundTripInTheSpellingsSceneDataUses) {
    Engine::get().reset();
    for (int i = 0; i < int(Ease::COUNT); ++i) {
        Ease e;
        // e has no value until a lookup succeeds, so a failure must end the test before e is read.
        ASSERT_TRUE(easeFromName(easeName(Ease(i)), e));
        EXPECT_EQ(e, Ease(i));
    }
    Ease e;
    EXPECT_TRUE(easeFromName("easeOutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_TRUE(easeFromName("linear", e));
    EXPECT_EQ(e, Ease::Linear);
    EXPECT_FALSE(easeFromName("wobbly", e));
}
