// Shelves, slots and holder spots that keep what lands on them, and the weightless surface:
// who is taken on first touch and who only once resting, the held item, and the one-item slot.
#include <gtest/gtest.h>

#include <functional>

#include "../../GameKit.h"
#include "interaction/Collision.h"
#include "interaction/FrigItemColliderController.h"
#include "interaction/FrigItemColliderController1.h"
#include "interaction/ItemCollider.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/RectTransform.h"

using namespace gamekit;

namespace {

// The tests put items on three kinds of holder, each a box with a different capture component, and
// check whether the item becomes the holder's child. A captured item turns into a weightless
// trigger at rest, so it stays where it lay. Timing matters throughout: one frame shows what is
// taken on first touch, and further frames show what is taken once resting. The helpers build a
// holder, place an item on its top edge and read the component's flag and the glow. A last test
// covers a surface that takes weight away without holding anything.
enum class Kind { Shelf, Slot, Spot };

const char* kindName(Kind k) { return k == Kind::Shelf ? "shelf" : k == Kind::Slot ? "slot" : "spot"; }

class CaptureHolders : public GameTest {
protected:
    // A holder 2 wide and 1 high at the origin, its first child a glow that plays on a capture.
    GameObject* holder(Kind k, bool trigger, bool glow = true) {
        GameObject* h = fixedBox("Holder", "Untagged", {0, 0}, {2, 1});
        h->GetComponent<BoxCollider2D>()->setIsTrigger(trigger);
        // The glow has to be the first child, because glowing() reads child 0 without a check. A
        // holder built without it must not be passed to that helper.
        if (glow) {
            GameObject* g = GameObject::Create("Glow", h->transform());
            auto* p = g->AddComponent<ParticleSystem>();
            p->playOnAwake = false;
            // Stopped and emptied, so that emission seen later was started by a capture.
            p->Stop();
            p->Clear();
        }
        if (k == Kind::Shelf) h->AddComponent<FrigItemColliderController>();
        if (k == Kind::Slot) h->AddComponent<FrigItemColliderController1>();
        if (k == Kind::Spot) h->AddComponent<ItemCollider>();
        return h;
    }
    // Standing on the holder's top with its lower edge just inside, under gravity.
    GameObject* resting(const std::string& name, const std::string& tag, float x = 0.0f) {
        // The holder's top is at y 0.5, so the item's centre starts 0.24 above it. The table test
        // compares against this same 0.74 to show that a captured item did not sink.
        GameObject* o = item(name, {x, 0.74f});
        o->tag = tag;
        o->GetComponent<Rigidbody2D>()->setGravityScale(1);
        return o;
    }
    // Looks for each component in turn and takes the third for granted, so the holder must carry
    // one of the three.
    static bool chk(GameObject* h) {
        if (auto* a = h->GetComponent<FrigItemColliderController>()) return a->chk;
        if (auto* b = h->GetComponent<FrigItemColliderController1>()) return b->chk;
        return h->GetComponent<ItemCollider>()->chk;
    }
    static bool glowing(GameObject* h) {
        return h->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->isEmitting();
    }
};

}  // namespace

TEST_F(CaptureHolders, WhoIsTakenOnFirstTouchAndWhoOnceResting) {
    const struct {
        Kind kind;
        bool trigger;
        const char* name;
        const char* tag;
        // onTouch is the state after one frame and onceResting the state after three more. Mum on
        // a solid shelf is false then true: she is left alone at first and taken while she lies
        // there.
        bool onTouch, onceResting;
    } cases[] = {
        {Kind::Shelf, false, "Cup", "Untagged", true, true},   {Kind::Shelf, true, "Cup", "Untagged", true, true},
        {Kind::Shelf, false, "Dad", "Male", false, false},     {Kind::Shelf, false, "Mum", "Female", false, true},
        {Kind::Shelf, false, "Ann", "Girl", false, true},      {Kind::Shelf, false, "Tim", "Boy", false, true},
        {Kind::Shelf, true, "Mum", "Female", false, false},    {Kind::Slot, false, "Cup", "Untagged", true, true},
        {Kind::Slot, false, "Dad", "Male", false, false},      {Kind::Slot, false, "Tim", "Boy", false, true},
        {Kind::Spot, false, "Cup", "Untagged", true, true},    {Kind::Spot, true, "Cup", "Untagged", true, true},
        {Kind::Spot, false, "Mum", "Female", false, false},    {Kind::Spot, false, "Tim", "Boy", false, false},
        {Kind::Spot, true, "ghost", "Untagged", true, true},   {Kind::Spot, false, "ghost", "Untagged", false, true},
        {Kind::Spot, false, "Mat", "surface", false, true},    {Kind::Spot, true, "Mat", "surface", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + (c.trigger ? " trigger, " : " solid, ") + c.name + " " + c.tag);
        // Each row gets a new world, so no item, log line or glow from the row before can count in
        // this one.
        resetWorld();
        controller();
        // The slot starts empty here, so it has nothing to fit to.
        GameObject* h = holder(c.kind, c.trigger, c.kind != Kind::Slot);
        GameObject* o = resting(c.name, c.tag);
        frame();
        EXPECT_EQ(o->transform()->parent() == h->transform(), c.onTouch);
        // A slot is built without a glow here, so child 0 would be the captured item or nothing at
        // all.
        if (c.kind != Kind::Slot) {
            EXPECT_EQ(chk(h), c.onTouch);
            EXPECT_EQ(glowing(h), c.onTouch);
        }
        frame(3);
        const bool held = o->transform()->parent() == h->transform();
        EXPECT_EQ(held, c.onceResting);
        if (held) {
            // These three together hold the item in place: as a trigger it is not pushed out, and
            // with no weight and no speed it does not drift.
            EXPECT_TRUE(o->GetComponent<BoxCollider2D>()->isTrigger());
            EXPECT_FLOAT_EQ(o->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
            EXPECT_EQ(o->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
            EXPECT_NEAR(o->transform()->position().y, 0.74f, 0.02f) << "kept where it lay";
        }
        // The line is logged once for an item taken while resting, such as Mum on the solid shelf,
        // and not at all for one taken on touch or never taken.
        EXPECT_EQ(logCount("chking"), c.onceResting && !c.onTouch ? 1 : 0) << "a child is not caught again";
        EXPECT_EQ(Engine::get().faultCount(), 0);
    }
}

TEST_F(CaptureHolders, TheItemInTheHandIsNotCaughtUntilLetGo) {
    DragAndDropTarvo* drag = controller();
    GameObject* h = holder(Kind::Shelf, false);
    GameObject* mum = resting("Mum", "Female");
    // The held item is set directly, without a press. Four frames are as many as the table test
    // allows for Mum to be taken on a solid shelf, so the hand alone keeps her free.
    drag->draggedObject = mum;
    frame(4);
    EXPECT_NE(mum->transform()->parent(), h->transform());
    drag->draggedObject = nullptr;
    frame();
    EXPECT_EQ(mum->transform()->parent(), h->transform());
}

TEST_F(CaptureHolders, AnItemCarriedAcrossFollowsTheFingerAndIsKeptWhereItIsLetGo) {
    controller();
    GameObject* h = holder(Kind::Shelf, false);
    GameObject* jam = item("Jam", {-3, 3});
    frame();
    press({-3, 3});
    moveTo({0.5f, 0.2f});
    // Both stops lie inside the holder, which spans -1 to 1 by -0.5 to 0.5. The second shows that
    // the touch has not pinned the jam, as it still follows the finger.
    moveTo({-0.5f, 0.3f});
    EXPECT_TRUE(chk(h)) << "touched while carried";
    EXPECT_TRUE(glowing(h));
    EXPECT_NEAR((jam->transform()->position().xy() - Vec2(-0.5f, 0.3f)).magnitude(), 0.0f, 1e-4f) << "still in the hand";
    // While carried, the jam belongs to the common item parent. The holder becomes its parent
    // after the release.
    EXPECT_EQ(jam->transform()->parent()->gameObject()->name, "Items");
    release();
    frame(2);
    EXPECT_EQ(jam->transform()->parent(), h->transform());
    EXPECT_FLOAT_EQ(jam->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
    EXPECT_TRUE(chk(h));
    EXPECT_GE(logCount("trigger_chk"), 1) << "the carried touch ended as the item turned solid";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CaptureHolders, TheFirstItemToLeaveStopsTheGlow) {
    GameObject* h = holder(Kind::Shelf, true);
    GameObject* a = resting("Jam", "Untagged", -0.5f);
    GameObject* b = resting("Honey", "Untagged", 0.5f);
    frame();
    frame(2);  // their colliders turned triggers: that touch ends and starts again
    ASSERT_TRUE(glowing(h));
    // Settling may already have logged this line, so the count is taken now and compared with the
    // one after the jam leaves.
    const int before = logCount("trigger_chk");
    a->transform()->setPosition({-5, 3, 0});
    frame();
    EXPECT_FALSE(chk(h));
    EXPECT_FALSE(glowing(h)) << "although the honey is still there";
    EXPECT_EQ(b->transform()->parent(), h->transform());
    EXPECT_EQ(logCount("trigger_chk"), before + 1);
}

TEST_F(CaptureHolders, TheSlotGivesANewItemTheSizeOfItsOwnAndTakesOnlyOne) {
    controller();
    // Built by hand instead of with holder(), because the first child must be the jar whose size
    // the slot takes over, not a glow.
    GameObject* h = fixedBox("Slot", "Untagged", {0, 0}, {2, 1});
    h->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    // The third argument makes the object's transform a RectTransform, and the casts to that type
    // below rely on it.
    GameObject* jar = GameObject::Create("Jar", h->transform(), "RectTransform");
    jar->transform()->setLocalScale({0.5f, 0.5f, 1});
    static_cast<RectTransform*>(jar->transform())->setSizeDelta({40, 60});
    auto* slot = h->AddComponent<FrigItemColliderController1>();
    frame();
    EXPECT_EQ(slot->scale, Vec2(0.5f, 0.5f));
    EXPECT_EQ(slot->rectscale, Vec2(40, 60));
    auto* box = h->GetComponent<BoxCollider2D>();
    EXPECT_FALSE(box->enabled()) << "holding its item";

    // The jar is gone from here on, so the sizes given to the next item must be the ones the slot
    // remembered at the start.
    jar->transform()->SetParent(nullptr, true);
    frame();
    EXPECT_TRUE(box->enabled()) << "empty";

    GameObject* big = GameObject::Create("Big jar", nullptr, "RectTransform");
    big->transform()->setPosition({0, 0, 0});
    static_cast<RectTransform*>(big->transform())->setSizeDelta({100, 100});
    big->AddComponent<Rigidbody2D>()->setGravityScale(0);
    big->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
    frame(2);
    ASSERT_EQ(big->transform()->parent(), h->transform());
    // The slot keeps its scale as two numbers, so the z of a fitted item becomes 0, whereas the
    // jar itself had 1.
    EXPECT_EQ(big->transform()->localScale(), Vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(static_cast<RectTransform*>(big->transform())->sizeDelta(), Vec2(40, 60));
    EXPECT_FALSE(box->enabled());

    // Placed within the slot's area, but the slot's collider is off while it holds the big jar, so
    // the pot is not taken.
    GameObject* second = item("Pot", {0.5f, 0});
    frame(3);
    EXPECT_NE(second->transform()->parent(), h->transform()) << "the full slot takes nothing";
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CaptureHolders, ASlotWithNoItemAtStartTakesItemsWithoutResizingThem) {
    // With no glow the holder has no child at all, so there is no size to remember and both stored
    // sizes stay zero.
    holder(Kind::Slot, true, false);
    frame();
    auto* slot = GameObject::Find("Holder")->GetComponent<FrigItemColliderController1>();
    EXPECT_EQ(slot->scale, Vec2(0, 0));
    EXPECT_EQ(slot->rectscale, Vec2(0, 0));
    GameObject* cup = item("Cup", {0, 0});
    cup->transform()->setLocalScale({0.7f, 0.7f, 1});
    frame(2);
    EXPECT_EQ(cup->transform()->parent(), slot->transform());
    // The stored zero scale must not be applied, or the cup would shrink to nothing.
    EXPECT_EQ(cup->transform()->localScale(), Vec3(0.7f, 0.7f, 1));
    EXPECT_EQ(warningCount(), 1);
    EXPECT_EQ(Engine::get().faultCount(), 0);
}

TEST_F(CaptureHolders, AWeightlessSurfaceKeepsThingsWeightlessAfterTheyLeave) {
    GameObject* s = fixedBox("Cloud", "Untagged", {0, 0}, {2, 1});
    s->AddComponent<Collision>();
    GameObject* ball = resting("ball", "Untagged");
    GameObject* board = resting("board_col", "Untagged", 0.6f);
    frame();
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
    EXPECT_FALSE(Collision::chk.get()) << "not on the first touch";
    // The board is given its weight back before the frames in which the shared flag is expected to
    // turn true.
    board->GetComponent<Rigidbody2D>()->setGravityScale(1);
    frame(2);
    EXPECT_TRUE(Collision::chk.get());
    ball->transform()->setPosition({5, 3, 0});
    frame(3);
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody2D>()->gravityScale(), 0.0f);
    // An exact comparison: after three frames away from the surface, any weight or leftover
    // vertical speed would have moved the ball off 3.
    EXPECT_EQ(ball->transform()->position().y, 3.0f);
}
