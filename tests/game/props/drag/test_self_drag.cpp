// The smaller self-dragging props, built in code on the game kit's screen (100 pixels a unit):
// the cart pushed along x, the object held inside a world box, the free drag that hides the
// cursor, and the touch-polled object that lifts and springs back.
#include <gtest/gtest.h>

#include <string>

#include "game/GameKit.h"
#include "interaction/Drag.h"
#include "interaction/DragObject.h"
#include "interaction/Drag_cart.h"
#include "interaction/Draging.h"
#include "interaction/Utility.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UIKit.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScrollRect.h"

using namespace gamekit;

namespace {

// The props are driven two ways: the mouse helpers here take screen pixels, which suits the cart,
// while press, moveTo and the touch helper take world units.
class SelfDragTest : public GameTest {
protected:
    static GameObject* prop(const std::string& name, Vec2 pos) {
        GameObject* go = fixedBox(name, "temp", pos, {1, 1});
        return go;
    }
    static void pressPx(Vec2 p) { uikit::Mouse::press(p); }
    static void movePx(Vec2 p) { uikit::Mouse::moveTo(p); }
    // Runs a frame for each touch, so a phase is seen before the next one is queued. Touches that
    // must arrive together have to be pushed by hand before a single frame.
    static void touch(TouchPhase phase, Vec2 world, int finger = 0) {
        InputSystem::get().pushTouch(finger, phase, toScreen(world));
        frame();
    }
    static Vec3 pos(GameObject* g) { return g->transform()->position(); }
};

// The cart's shift is raw pixels times dragspeed, with no conversion to world units: at speed 1,
// 10 pixels move it 10 units, though the pointer itself crosses only 0.1.
TEST_F(SelfDragTest, CartMovesAlongXByPixelsTimesSpeed) {
    struct Case {
        float dragspeed;
        Vec2 movePx;
        float dx;
    };
    // In the third case -50 pixels times 0.01 gives -0.5, so at 100 pixels a unit this speed keeps
    // the cart level with the pointer. Vertical movement must add nothing, as the 40 pixel case
    // shows.
    const Case cases[] = {{1, {10, 0}, 10}, {1, {0, 40}, 0}, {0.01f, {-50, 30}, -0.5f}, {2, {5, -5}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragspeed << " " << c.movePx.x << "," << c.movePx.y);
        resetWorld();
        GameObject* barGo = GameObject::Create("Bar");
        auto* bar = barGo->AddComponent<ScrollRect>();
        controller(nullptr, bar);
        GameObject* sound = GameObject::Create("cart_s");
        // The cart's rolling sound plays from the scene; the release stops it.
        auto* rolling = sound->AddComponent<AudioSource>();
        rolling->setClip(AudioClip::Create("rolling", 44100, 1, 44100));
        // Looping keeps the one-second clip from running out, so silence at the end can only come
        // from the release.
        rolling->loop = true;
        rolling->Play();
        GameObject* cart = prop("cart", {0, -2});
        cart->AddComponent<Drag_cart>()->dragspeed = c.dragspeed;
        frame();
        const Vec2 p0 = toScreen({0, -2});
        pressPx(p0);
        EXPECT_FALSE(bar->horizontal);
        movePx({p0.x + c.movePx.x, p0.y + c.movePx.y});
        EXPECT_NEAR(pos(cart).x, c.dx, 1e-4f);
        EXPECT_FLOAT_EQ(pos(cart).y, -2.0f);
        release();
        EXPECT_TRUE(bar->horizontal);
        int stops = 0;
        for (const AudioEvent& e : AudioSystem::get().events()) stops += e.kind == "stop" && e.object == "cart_s";
        EXPECT_EQ(stops, 1);
        EXPECT_FALSE(rolling->isPlaying());
    }
}

// The box limits whichever object moves, not the finger, and the grab offset is kept. The handle
// takes the press in both rounds, even when the lid is what moves.
TEST_F(SelfDragTest, DragObjectStaysInsideItsWorldBox) {
    for (bool wiredTarget : {false, true}) {
        SCOPED_TRACE(wiredTarget ? "wired target" : "moves itself");
        resetWorld();
        GameObject* handle = prop("handle", {3, 0});
        GameObject* lid = GameObject::Create("lid");
        lid->transform()->setPosition({3, 1, 0});
        GameObject* fx = GameObject::Create("fx");
        auto* effect = fx->AddComponent<ParticleSystem>();
        // Kept silent at start, so that playing after the press proves the press started it.
        effect->playOnAwake = false;
        auto* d = handle->AddComponent<DragObject>();
        d->minPosX = 2, d->maxPosX = 4, d->minPosY = -1, d->maxPosY = 3;
        d->objectEffect = effect;
        if (wiredTarget) d->targetObject = lid->transform();
        frame();
        GameObject* moved = wiredTarget ? lid : handle;
        const Vec3 start = pos(moved);
        press({3, 0});
        EXPECT_TRUE(effect->isPlaying());
        // The finger goes 8 units left, which would put the object at x -5, and the box holds it
        // at 2. In y it rises 0.5, inside the box: the handle reaches 0.5, the lid 1.5.
        moveTo({-5, 0.5f});
        EXPECT_FLOAT_EQ(pos(moved).x, 2.0f);
        EXPECT_NEAR(pos(moved).y, start.y + 0.5f, 1e-4f);
        // After being held at the edge, x follows the finger again with no leftover shift, while y
        // stops at 3.
        moveTo({3.5f, 9});
        EXPECT_NEAR(pos(moved).x, 3.5f, 1e-4f);
        EXPECT_FLOAT_EQ(pos(moved).y, 3.0f);
        release();
        EXPECT_FALSE(effect->isPlaying());
        if (wiredTarget) {
            EXPECT_FLOAT_EQ(pos(handle).x, 3.0f);
        }
    }
}

// The cursor hides while the object is held and comes back however the hold ends.
TEST_F(SelfDragTest, FreeDragGivesTheCursorBack) {
    enum End { Release, Disable, DestroyIt };
    for (End end : {Release, Disable, DestroyIt}) {
        SCOPED_TRACE(end);
        resetWorld();
        GameObject* toy = prop("toy", {0, 0});
        auto* d = toy->AddComponent<Drag>();
        int downs = 0, ups = 0;
        d->addActionDownEvent([&] { ++downs; });
        // The id is what lets the release round unsubscribe before letting go. The other two
        // rounds stay subscribed, so their zero count shows that disabling or destroying raises no
        // up event.
        const int upId = d->addActionUpEvent([&] { ++ups; });
        frame();
        press({0.2f, 0.1f});
        EXPECT_FALSE(Cursor::visible());
        moveTo({-6.8f, 4.1f});
        // The grab point (0.2, 0.1) off the centre is kept: -6.8 - 0.2 = -7 and 4.1 - 0.1 = 4.
        EXPECT_NEAR(pos(toy).x, -7.0f, 1e-4f);
        EXPECT_NEAR(pos(toy).y, 4.0f, 1e-4f);
        if (end == Release) {
            d->removeActionUpEvent(upId);
            release();
        } else if (end == Disable) {
            d->setEnabled(false);
            frame();
        } else {
            Destroy(toy);
            frame();
        }
        EXPECT_TRUE(Cursor::visible());
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 0);
        // In the disable and destroy rounds the button is still down here; its late release must
        // not hide the cursor again.
        release();
        EXPECT_TRUE(Cursor::visible());
    }
}

TEST_F(SelfDragTest, DragingLiftsFollowsAndSpringsBack) {
    GameObject* cup = prop("cup", {1, 1});
    cup->transform()->setPosition({1, 1, 0.25f});
    auto* r = cup->AddComponent<SpriteRenderer>();
    r->sortingOrder = 2;
    GameObject* on = GameObject::Create("glow");
    on->SetActive(false);
    GameObject* off = GameObject::Create("shadow");
    auto* d = cup->AddComponent<Draging>();
    d->moveAway = 0.5f;
    d->clickOn = on;
    d->clickOff = off;
    d->changeSorting = true;
    d->sortingLayer = 9;
    frame();

    touch(TouchPhase::Began, {1.2f, 0.9f});
    // The finger lands at (0.2, -0.1) from the centre, and that offset stays. Only the lift shows:
    // y goes from 1 to 1 + 0.5.
    EXPECT_NEAR(pos(cup).x, 1.0f, 1e-4f);
    EXPECT_NEAR(pos(cup).y, 1.5f, 1e-4f);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(r->sortingOrder, 9);
    touch(TouchPhase::Moved, {-2.2f, -1.1f});
    // x is -2.2 - 0.2 = -2.4; y is -1.1 + 0.1 + 0.5 = -0.5, so the lift lasts through the move.
    EXPECT_NEAR(pos(cup).x, -2.4f, 1e-4f);
    EXPECT_NEAR(pos(cup).y, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(pos(cup).z, 0.25f);
    // A cancelled touch does not end the hold; the next one carries it on and its end returns it.
    touch(TouchPhase::Canceled, {-2.2f, -1.1f});
    frame();
    touch(TouchPhase::Began, {3, 3});
    // The new touch is far from the cup, yet 3 - 0.2 = 2.8: the first grab's offset is still in
    // use.
    EXPECT_NEAR(pos(cup).x, 2.8f, 1e-4f);
    touch(TouchPhase::Ended, {3, 3});
    // Compared exactly, because the cup must return to its starting position itself, without
    // rounding left over from the drag.
    EXPECT_EQ(pos(cup).x, 1.0f);
    EXPECT_EQ(pos(cup).y, 1.0f);
    EXPECT_EQ(pos(cup).z, 0.25f);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(r->sortingOrder, 2);
    EXPECT_EQ(Utility::getDeltaPositionVector2().x, 0.0f);
}

TEST_F(SelfDragTest, DragingIgnoresTwoFingers) {
    GameObject* cup = prop("cup", {1, 1});
    cup->AddComponent<Draging>()->moveAway = 0.5f;
    frame();
    // Both fingers go down before one frame runs, so the cup never sees the first alone. That
    // finger is right on the cup and by itself would lift it to y 1.5.
    InputSystem::get().pushTouch(0, TouchPhase::Began, toScreen({1, 1}));
    InputSystem::get().pushTouch(1, TouchPhase::Began, toScreen({-3, -3}));
    frame();
    // Only the first finger moves; the second has not been lifted, so the cup must still stay put.
    touch(TouchPhase::Moved, {2, 2});
    EXPECT_FLOAT_EQ(pos(cup).x, 1.0f);
    EXPECT_FLOAT_EQ(pos(cup).y, 1.0f);
}

}  // namespace
