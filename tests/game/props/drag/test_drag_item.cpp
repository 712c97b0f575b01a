// Drawing copies out of the item bar with a swipe: which strokes make a copy for each direction
// flag, one copy a press, and where the copy ends up when the finger lifts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DragRoom.h"
#include "interaction/Drag_Item.h"
#include "platform/anim/Tween.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"

using namespace dragroom;

namespace {

class DragItemTest : public DragRoom {
protected:
    Drag_Item* picker(const std::string& n) { return find(n)->GetComponent<Drag_Item>(); }
    GameObject* copy(const std::string& n) { return GameObject::Find(n); }
    // Press on the bead picker and swipe by (dx, dy) pixels in one frame.
    void swipeBead(Vec2 d) {
        const Vec2 p0 = at("BeadPicker");
        pressPx(p0);
        movePx({p0.x + d.x, p0.y + d.y});
    }
};

// The screen is 1280x720: a quarter of the height is 180 pixels, a quarter of the width 320.
// Up and down compare the vertical stroke with H/4; left and right compare it with W/4.
TEST_F(DragItemTest, SwipeThresholdsByDirection) {
    struct Case {
        const char* what;
        bool down, up, left, right;
        Vec2 stroke;
        const char* line;  // the swipe's log line, or "" for no copy
        float scale;       // of the copy
    };
    const Case cases[] = {
        {"down past H/4", true, false, false, false, {0, -200}, "down swipe", 2},
        {"down short of H/4", true, false, false, false, {0, -150}, "", 0},
        {"down too slanted", true, false, false, false, {-150, -200}, "", 0},
        {"down and up set: up is never tested", true, true, false, false, {0, 100}, "", 0},
        {"down and up set: long down copies", true, true, false, false, {0, -250}, "down swipe", 2},
        {"up, short stroke", false, true, false, false, {0, 100}, "up swipe", 2},
        {"up, stroke past H/4", false, true, false, false, {0, 250}, "", 0},
        {"up, stroke downward", false, true, false, false, {0, -100}, "", 0},
        {"left, level", false, false, true, false, {-200, 0}, "left swipe", 2},
        {"left, rising too steeply", false, false, true, false, {-100, 100}, "", 0},
        {"left, stroke rightward", false, false, true, false, {200, 0}, "", 0},
        {"left, upward past W/4", false, false, true, false, {-10, 400}, "", 0},
        {"right, level", false, false, false, true, {200, 0}, "right swipe", 1},
        {"right, steep but rightward", false, false, false, true, {50, 300}, "right swipe", 1},
        {"right, falling past W/4", false, false, false, true, {100, -400}, "", 0},
        {"right, stroke leftward", false, false, false, true, {-200, 0}, "", 0},
        {"no flag", false, false, false, false, {0, -300}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        Drag_Item* d = picker("BeadPicker");
        d->down = c.down, d->up = c.up, d->left = c.left, d->right = c.right;
        swipeBead(c.stroke);
        const bool made = *c.line != '\0';
        EXPECT_EQ(named("Bead(Clone)"), made ? 1 : 0);
        for (const char* l : {"down swipe", "up swipe", "left swipe", "right swipe"})
            EXPECT_EQ(logged(l), made && std::string(l) == c.line ? 1 : 0) << l;
        if (made) {
            GameObject* b = copy("Bead(Clone)");
            ASSERT_TRUE(b);
            EXPECT_FLOAT_EQ(b->transform()->localScale().x, c.scale);
            // It is at the finger, and the bar does not scroll under it.
            const Vec2 p0 = at("BeadPicker");
            const Vec3 w = b->transform()->position();
            EXPECT_NEAR(w.x * 72.0f + 640.0f, p0.x + c.stroke.x, 0.01f);
            EXPECT_NEAR(w.y * 72.0f + 360.0f, p0.y + c.stroke.y, 0.01f);
            EXPECT_FALSE(find("Bar")->GetComponent<ScrollRect>()->enabled());
            // Swiping on does not make a second copy.
            movePx({p0.x + 2 * c.stroke.x, p0.y + 2 * c.stroke.y});
            EXPECT_EQ(named("Bead(Clone)"), 1);
        }
        releaseHere();
        EXPECT_TRUE(find("Bar")->GetComponent<ScrollRect>()->enabled());
    }
}

// A new press on the picker is needed for each copy: moving the finger after a release makes none.
TEST_F(DragItemTest, OneCopyPerPressOnThePicker) {
    swipeBead({0, -200});
    releasePx(px({-5, 4}));
    runFor(1.1);
    EXPECT_EQ(named("Bead(Clone)"), 0);
    InputSystem::get().pushMouseButton(0, true);
    frame();
    movePx(px({-5, -4}));
    EXPECT_EQ(named("Bead(Clone)"), 0);
    releaseHere();
    swipeBead({0, -200});
    EXPECT_EQ(named("Bead(Clone)"), 1);
}

TEST_F(DragItemTest, ReleasePlacesOnTheTargetOrThrowsAway) {
    struct Case {
        const char* what;
        const char* pickerName;
        const char* copyName;
        Vec2 stroke;
        Vec2 releaseWorld;
        bool placed;
    };
    const Case cases[] = {
        {"bead inside the box", "BeadPicker", "Bead(Clone)", {0, -200}, {2, 0.5f}, true},
        {"bead exactly on xG", "BeadPicker", "Bead(Clone)", {0, -200}, {1, 0}, false},
        {"bead above the box", "BeadPicker", "Bead(Clone)", {0, -200}, {2, 2}, false},
        {"leaf inside the box", "LeafPicker", "Leaf(Clone)", {0, 100}, {2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const Vec2 p0 = at(c.pickerName);
        pressPx(p0);
        movePx({p0.x + c.stroke.x, p0.y + c.stroke.y});
        ASSERT_TRUE(copy(c.copyName));
        moveWorld(c.releaseWorld);
        // Pixels do not land on whole units exactly: put the box's edge where the copy is.
        if (std::string(c.what) == "bead exactly on xG")
            picker(c.pickerName)->xG = copy(c.copyName)->transform()->position().x;
        releaseHere();
        GameObject* m = copy(c.copyName);
        ASSERT_TRUE(m);
        Transform* necklace = find("Necklace")->transform();
        auto* sparkle = find("Sparkle")->GetComponent<ParticleSystem>();
        if (c.placed) {
            EXPECT_EQ(m->transform()->parent(), necklace);
            EXPECT_EQ(named("OldBead1") + named("OldBead2"), 0);
            const Vec3 l = m->transform()->localPosition();
            EXPECT_FLOAT_EQ(l.x, 0.5f);
            EXPECT_FLOAT_EQ(l.y, 0.25f);
            EXPECT_EQ(m->GetComponent<SpriteRenderer>()->sortingOrder, 7);
            EXPECT_TRUE(sparkle->isPlaying());
            runFor(1.5);
            EXPECT_TRUE(copy(c.copyName)) << "a placed copy stays";
        } else {
            EXPECT_NE(m->transform()->parent(), necklace);
            EXPECT_EQ(named("OldBead1") + named("OldBead2"), 2);
            EXPECT_FALSE(sparkle->isPlaying());
            const Vec3 s = m->transform()->localScale();
            EXPECT_FLOAT_EQ(s.x, 0.3f);
            EXPECT_FLOAT_EQ(s.y, 0.3f);
            EXPECT_FLOAT_EQ(s.z, 0.0f);
            EXPECT_TRUE(Tweens::IsTweening(m->transform()));
            const float y0 = m->transform()->position().y;
            runFor(0.6);
            EXPECT_FALSE(Tweens::IsTweening(m->transform())) << "the spin lasts 0.5 s";
            EXPECT_LT(m->transform()->position().y, y0) << "it falls";
            runFor(0.5);
            EXPECT_EQ(named(c.copyName), 0) << "gone 1 s after the throw";
        }
    }
}

// A copy thrown a second time gets its spin replaced, not a second one stacked on the first.
TEST_F(DragItemTest, ThrowingTheSameCopyAgainKeepsOneSpin) {
    swipeBead({0, -200});
    Drag_Item* d = picker("BeadPicker");
    d->MyElsePart();
    frame(5);
    releaseHere();
    GameObject* m = copy("Bead(Clone)");
    ASSERT_TRUE(m);
    EXPECT_EQ(Tweens::Kill(m->transform()), 1);
}

}  // namespace
