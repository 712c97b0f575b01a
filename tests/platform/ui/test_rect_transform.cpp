// Rect transforms: the anchor/pivot/size formulas, what each setter keeps fixed, localPosition
// and anchoredPosition as two views of one position, and scene data and copies.
#include "UIKit.h"

#include <cmath>
#include <limits>

#include "platform/core/Dump.h"

using namespace pw;
using namespace uikit;

namespace {

// Compares each component to within 1e-3, enough for float rounding in the anchor arithmetic. The
// checks are EXPECT, so a mismatch in one value does not stop the rest; `what` tells calls apart,
// since a failure is reported at these lines and not at the caller's.
void expectVec(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    // Each test starts from a reset engine. No screen size is set because the tests use no canvas:
    // every root rect here carries its own size.
    void SetUp() override { Engine::get().reset(); }
};

// One row of inputs followed by the numbers they must produce.
struct FormulaCase {
    const char* name;
    Vec2 parentSize, parentPivot;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 localPos;  // expected
    // Relative to the rect's own pivot, so its minimum is -pivot * size whatever the position.
    Rect rect;
    // The rect's lower and upper corners measured from the matching anchor corners, not from the
    // pivot.
    Vec2 offsetMin, offsetMax;
};

// The anchor reference is the point between anchorMin and anchorMax picked by the pivot, measured
// in the parent's rect; localPosition is that point plus anchoredPosition. In the top-right case
// the parent's pivot is its bottom-left, so the reference is (400, 300) and adding (-10, -10)
// gives (390, 290). The size is the anchor span plus sizeDelta: a full stretch over 400 x 300 with
// (-20, -10) gives 380 x 290.
TEST_F(RectTransformTest, AnchorPivotSizeFormulas) {
    const FormulaCase cases[] = {
        {"centred point anchors", {400, 300}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20},
         {10, 20}, {-50, -25, 100, 50}, {-40, -5}, {60, 45}},
        {"stretched with a margin", {400, 300}, {.5f, .5f}, {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0},
         {0, 0}, {-190, -145, 380, 290}, {10, 5}, {-10, -5}},
        {"bottom-left corner", {400, 300}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {5, 5},
         {-195, -145}, {0, 0, 100, 100}, {5, 5}, {105, 105}},
        {"top-right of a parent pivoted bottom-left", {400, 300}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {50, 20},
         {-10, -10}, {390, 290}, {-50, -20, 50, 20}, {-60, -30}, {-10, -10}},
        {"stretched across, pivot at the top", {400, 300}, {.5f, .5f}, {0, .5f}, {1, .5f}, {.5f, 1}, {0, 40},
         {0, -8}, {0, -8}, {-200, -40, 400, 40}, {0, -48}, {0, -8}},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With no parent there is no anchor span, so sizeDelta alone is the size.
        RectTransform* parent = makeRect("parent", nullptr, c.parentSize);
        parent->setPivot(c.parentPivot);
        RectTransform* r = rectOf(CreateUIObject("child", parent));
        // For the top-right case anchorMin becomes (1, 1) while anchorMax is still at the centre.
        // The setters have to accept such a passing inversion, or the result would depend on their
        // order.
        r->setAnchorMin(c.anchorMin);
        r->setAnchorMax(c.anchorMax);
        r->setPivot(c.pivot);
        r->setSizeDelta(c.sizeDelta);
        r->setAnchoredPosition(c.anchored);
        expectVec(r->localPosition().xy(), c.localPos, "localPosition");
        Rect got = r->rect();
        expectVec({got.x, got.y}, {c.rect.x, c.rect.y}, "rect min");
        expectVec({got.width, got.height}, {c.rect.width, c.rect.height}, "rect size");
        expectVec(r->offsetMin(), c.offsetMin, "offsetMin");
        expectVec(r->offsetMax(), c.offsetMax, "offsetMax");
        // The same numbers in any order of setting: anchoredPosition is what stays.
        RectTransform* r2 = rectOf(CreateUIObject("child2", parent));
        r2->setAnchoredPosition(c.anchored);
        r2->setSizeDelta(c.sizeDelta);
        r2->setPivot(c.pivot);
        r2->setAnchorMax(c.anchorMax);
        r2->setAnchorMin(c.anchorMin);
        expectVec(r2->localPosition().xy(), c.localPos, "localPosition, set in reverse order");
        // And offsets written back give the same rect.
        RectTransform* r3 = rectOf(CreateUIObject("child3", parent));
        r3->setAnchorMin(c.anchorMin);
        r3->setAnchorMax(c.anchorMax);
        r3->setPivot(c.pivot);
        // Each offset setter must leave the opposite corner alone, or the second call would undo
        // the first. For the first case the size comes back as 60 - (-40) = 100 by 45 - (-5) = 50,
        // and anchoredPosition as -40 + 100 * 0.5 = 10 and -5 + 50 * 0.5 = 20.
        r3->setOffsetMin(c.offsetMin);
        r3->setOffsetMax(c.offsetMax);
        expectVec(r3->sizeDelta(), c.sizeDelta, "sizeDelta from offsets");
        expectVec(r3->anchoredPosition(), c.anchored, "anchoredPosition from offsets");
        Destroy(parent->gameObject());
        // No frame runs inside the loop, so the destroy is carried out by hand before the next
        // case builds its parent.
        Engine::get().flushDestroys();
    }
}

TEST_F(RectTransformTest, WhatEachChangeKeepsFixed) {
    RectTransform* parent = makeRect("parent", nullptr, {400, 300});
    RectTransform* r = makeRect("r", parent, {100, 50}, {30, 40});
    // Puts the pivot on the bottom-left corner, so that corner 0 below is the pivot point itself.
    // The parent sits at the world origin, which makes world corners and local coordinates the
    // same numbers.
    r->setPivot({0, 0});

    // sizeDelta grows the rect away from the pivot: the pivot point does not move.
    Vec3 before[4], after[4];
    r->GetWorldCorners(before);
    r->setSizeDelta({160, 90});
    r->GetWorldCorners(after);
    expectVec(after[0].xy(), before[0].xy(), "bottom-left corner (the pivot) stays");
    expectVec(after[2].xy(), before[0].xy() + Vec2{160, 90}, "top-right corner moves out");
    expectVec(r->anchoredPosition(), {30, 40}, "anchoredPosition after sizeDelta");

    // A pivot change by script keeps anchoredPosition: with point anchors the rect shifts around it.
    r->setPivot({1, 1});
    expectVec(r->anchoredPosition(), {30, 40}, "anchoredPosition after pivot");
    expectVec(r->localPosition().xy(), {30, 40}, "localPosition after pivot (point anchors)");
    r->GetWorldCorners(after);
    expectVec(after[2].xy(), {30, 40}, "the rect now ends at the pivot point");

    // With stretched anchors the pivot also picks the reference point, so localPosition moves.
    RectTransform* s = makeRect("stretched", parent, {0, 0});
    s->setAnchorMin({0, 0});
    s->setAnchorMax({1, 1});
    // The reference point moves from the parent's centre to its bottom-left, (-200, -150), and
    // localPosition follows while anchoredPosition stays zero.
    s->setPivot({0, 0});
    expectVec(s->localPosition().xy(), {-200, -150}, "stretched, pivot bottom-left");
    expectVec(s->anchoredPosition(), {0, 0}, "stretched anchoredPosition");

    // Game code writes localPosition directly; anchoredPosition follows by the inverse formula.
    r->setLocalPosition({-70, 5, 3});
    expectVec(r->anchoredPosition(), {-70, 5}, "anchoredPosition from localPosition");
    EXPECT_FLOAT_EQ(r->localPosition().z, 3.0f);
    // The inverse subtracts the reference point: -190 + 200 = 10 and -140 + 150 = 10.
    s->setLocalPosition({-190, -140, 0});
    expectVec(s->anchoredPosition(), {10, 10}, "stretched anchoredPosition from localPosition");

    // A parent resize keeps every child's anchoredPosition and moves its localPosition with the anchors.
    RectTransform* corner = makeRect("corner", parent, {20, 20}, {-15, -15});
    corner->setAnchorMin({1, 1});
    corner->setAnchorMax({1, 1});
    expectVec(corner->localPosition().xy(), {185, 135}, "corner before the resize");
    // The top-right reference goes from (200, 150) to (300, 250), so the corner child lands at 300
    // - 15 = 285 and 250 - 15 = 235.
    parent->setSizeDelta({600, 500});
    expectVec(corner->anchoredPosition(), {-15, -15}, "corner anchoredPosition after the resize");
    expectVec(corner->localPosition().xy(), {285, 235}, "corner localPosition after the resize");
    expectVec(r->localPosition().xy(), {-70, 5}, "a centre-anchored child does not move");
    expectVec({s->rect().width, s->rect().height}, {600, 500}, "a stretched child takes the new size");
    expectVec(s->anchoredPosition(), {10, 10}, "stretched child keeps its anchoredPosition");

    // SetSizeWithCurrentAnchors gives the size whatever the anchors.
    s->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    EXPECT_FLOAT_EQ(s->rect().width, 250.0f);
    // The anchors already span 600, so a width of 250 needs 250 - 600 = -350.
    EXPECT_FLOAT_EQ(s->sizeDelta().x, -350.0f);

    // Re-parenting keeps the world position (the default) or the rect values.
    RectTransform* other = makeRect("other", nullptr, {100, 100});
    other->setPosition({1000, 0, 0});
    Vec3 world = corner->position();
    corner->SetParent(other);
    expectVec(corner->position().xy(), world.xy(), "world position kept");
    // The child keeps its (1, 1) anchors, and the top-right of a centred 100 x 100 parent is (50,
    // 50).
    expectVec(corner->anchoredPosition(), corner->localPosition().xy() - Vec2{50, 50}, "anchored from the new parent");
    Vec2 anchored = corner->anchoredPosition();
    // Passing false keeps the rect values, so the world position is free to change.
    corner->SetParent(parent, false);
    expectVec(corner->anchoredPosition(), anchored, "rect values kept");
    expectVec(corner->localPosition().xy(), Vec2{300, 250} + anchored, "laid out at the new parent's corner");
}

TEST_F(RectTransformTest, BadValuesAreIgnoredWithOneWarning) {
    RectTransform* r = makeRect("r", nullptr, {100, 100}, {5, 6});
    Log::clear();
    const float nan = std::nanf("");
    for (int i = 0; i < 3; ++i) {
        r->setAnchoredPosition({nan, 0});
        r->setSizeDelta({1, std::numeric_limits<float>::infinity()});
    }
    // A bad component rejects the whole vector: y stays 6 although the 0 passed with the NaN was
    // valid, and likewise the width stays 100.
    expectVec(r->anchoredPosition(), {5, 6}, "anchoredPosition unchanged");
    expectVec(r->sizeDelta(), {100, 100}, "sizeDelta unchanged");
    EXPECT_EQ(Log::count(LogLevel::Warning), 2);  // one per kind of bad value, not per call
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

// Scene data: a rect's fields are read after the object's "transform", and its anchoredPosition wins.
TEST_F(RectTransformTest, SceneDataAndCopies) {
    auto roots = build(R"({"objects": [
      {"name": "Panel", "rect": {"sizeDelta": [400, 300]}, "children": [
        {"name": "ByRect", "transform": {"position": [1, 2, 7]},
         "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 20],
                  "anchoredPosition": [-10, -10]}},
        {"name": "ByTransform", "transform": {"position": [30, 40, 0]}, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0]}},
        {"name": "Plain"}
      ]}]})");
    Transform* panel = roots[0]->transform();
    RectTransform* byRect = rectOf(panel->Find("ByRect")->gameObject());
    RectTransform* byTransform = rectOf(panel->Find("ByTransform")->gameObject());
    // rectOf is a dynamic_cast and gives null for a plain Transform, so the test stops here before
    // using either pointer. "Plain", which has no "rect" entry, shows that a rect parent does not
    // turn its child into one.
    ASSERT_NE(byRect, nullptr);
    ASSERT_NE(byTransform, nullptr);
    EXPECT_EQ(rectOf(panel->Find("Plain")->gameObject()), nullptr);
    // The top-right anchor is at (200, 150), less 10 each way. Only x and y are overridden; z
    // still comes from the "transform" entry.
    expectVec(byRect->localPosition().xy(), {190, 140}, "rect anchoredPosition wins");
    EXPECT_FLOAT_EQ(byRect->localPosition().z, 7.0f);
    expectVec(byTransform->localPosition().xy(), {30, 40}, "transform position stands");
    // The bottom-left anchor is at (-200, -150), so 30 + 200 = 230 and 40 + 150 = 190.
    expectVec(byTransform->anchoredPosition(), {230, 190}, "derived from the bottom-left anchor");

    // A copy under a bigger parent keeps the rect values; with a position it goes there.
    RectTransform* big = makeRect("Big", nullptr, {800, 600});
    GameObject* copy = Instantiate(byRect->gameObject(), big);
    ASSERT_NE(rectOf(copy), nullptr);
    expectVec(rectOf(copy)->anchoredPosition(), {-10, -10}, "copy keeps anchoredPosition");
    // The same (-10, -10) now counts from this parent's top-right corner at (400, 300).
    expectVec(copy->transform()->localPosition().xy(), {390, 290}, "copy laid out in the new parent");
    GameObject* placed = Instantiate(byRect->gameObject(), Vec3{5, 5, 0}, big);
    expectVec(placed->transform()->position().xy(), {5, 5}, "copy placed at the given position");

    // The dump writes anchoredPosition like any field.
    json dumped = dumpObject(byRect->gameObject());
    EXPECT_EQ(dumped["components"][0]["type"], "RectTransform");
    // Exact comparison works because -10 has an exact floating-point form.
    EXPECT_EQ(dumped["components"][0]["fields"]["anchoredPosition"], json::array({-10.0f, -10.0f}));
}

}  // namespace
