// What a step or a query has to catch up on: the count of moved transforms it skips its walk by,
// every moved transform found beside the ones moved every frame, and a step that does not time itself.
#include <functional>

#include "PhysicsKit.h"
#include "platform/physics/PhysicsWorld.h"

using namespace physkit;

namespace {

// Gives these tests a suite name and adds nothing to the base fixture. They cover the bookkeeping
// between transforms and the physics world: a mark starts a new round of counting, each transform
// changed from outside physics adds one to the count, and its stamp rises above the mark. Steps
// and queries have to act on those changes without losing a transform that moves rarely among
// others that move every frame. The last test looks at Box2D's own profile after a few steps.
class PhysicsSync : public PhysicsTest {};

}  // namespace

TEST_F(PhysicsSync, TransformsMovedSinceTheMarkAreCountedOnceEach) {
    struct Row {
        const char* what;
        std::function<void(Transform* item, Transform* kid)> act;
        uint64_t counted;
        bool itemMoved;  // the item itself got a new userStamp
    };
    // A change to the item also moves its child, so it counts 2, and a second change since the
    // same mark adds nothing. A pose written by physics leaves out the item itself but still
    // counts the child it drags along, so it gives 1, or 0 when there is no child. A new sibling
    // position moves nothing and counts 0.
    const Row rows[] = {
        {"nothing", [](Transform*, Transform*) {}, 0, false},
        {"moved, and so its child", [](Transform* t, Transform*) { t->setPosition({1, 0, 0}); }, 2, true},
        {"moved twice", [](Transform* t, Transform*) { t->setPosition({1, 0, 0}); t->setLocalPosition({2, 0, 0}); }, 2, true},
        {"turned", [](Transform* t, Transform*) { t->setRotationZ(30); }, 2, true},
        {"scaled, and so its child", [](Transform* t, Transform*) { t->setLocalScale({2, 2, 1}); }, 2, true},
        {"its child moved alone", [](Transform*, Transform* kid) { kid->setLocalPosition({0, 1, 0}); }, 1, false},
        {"re-parented", [](Transform* t, Transform*) { t->SetParent(GameObject::Find("other")->transform()); }, 2, true},
        {"put last among its siblings", [](Transform* t, Transform*) { t->SetAsLastSibling(); }, 0, false},
        {"written back by physics, moving its child", [](Transform* t, Transform*) { t->setWorldPoseFromPhysics(3, 0, 0); }, 1, false},
        {"its childless child written back by physics", [](Transform*, Transform* kid) { kid->setWorldPoseFromPhysics(3, 0, 0); }, 0, false},
        {"made after the mark and moved",
         [](Transform*, Transform*) { GameObject::Create("late")->transform()->setPosition({0, 2, 0}); }, 1, false},
    };
    for (const Row& r : rows) {
        SetUp();
        Transform* item = GameObject::Create("item")->transform();
        Transform* kid = GameObject::Create("kid", item)->transform();
        // The new parent for the row that moves the item to another place in the tree.
        GameObject::Create("other");
        // Taken after the objects are built, so that creating them is not counted. The count is
        // read next and compared by difference, as it does not have to start at zero.
        uint64_t mark = Transform::markUserChanges();
        uint64_t before = Transform::userChangeCount();
        r.act(item, kid);
        EXPECT_EQ(Transform::userChangeCount() - before, r.counted) << r.what;
        // Checked apart from the count, because a child can raise the count while the item's own
        // stamp stays old.
        EXPECT_EQ(item->userStamp() > mark, r.itemMoved) << r.what;
    }
}

TEST_F(PhysicsSync, EveryMovedTransformIsSeenBesideTheOneMovedEveryFrame) {
    GameObject* carried = boxObject("carried", {0, 0});
    addBody(carried, RigidbodyType2D::Kinematic);
    GameObject* post = boxObject("post", {0, 4});
    GameObject* label = GameObject::Create("label");
    // carried and label move in every round, one with a collider and one without, while post moves
    // only in round 4. A sync that looked just at the usual movers would leave post at its old
    // place.
    for (int i = 1; i <= 6; ++i) {
        carried->transform()->setPosition({float(i), 0, 0});
        label->transform()->setPosition({0, float(i), 0});
        if (i == 4) post->transform()->setPosition({-5, 4, 0});
        frame();
        EXPECT_EQ(Physics2D::OverlapPoint({float(i), 0}), carried->GetComponent<Collider2D>()) << i;
    }
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 4}), post->GetComponent<Collider2D>());
    // The old place must be empty as well, or the collider would have been copied rather than
    // moved.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 4}), nullptr);
    // Moved between steps, seen by a query at once.
    carried->transform()->setPosition({7, 0, 0});
    // Both the frequent mover and the rare one change here with no step in between, so the query
    // itself has to catch up on both.
    post->transform()->setPosition({-6, 4, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({7, 0}), carried->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-6, 4}), post->GetComponent<Collider2D>());
}

TEST_F(PhysicsSync, Box2DsStepTimersAreOurs) {
    // Box2D's shared library calls b2Timer through its PLT; ours read no clock and say 0.
    Physics2D::setGravity({0, -9.81f});
    boxObject("floor", {0, -1}, {40, 1});
    // Ten rows of twenty balls, so that a step has enough work for a real clock to show more than
    // zero. Ball 45, for example, starts at x = 5 - 10 = -5 and y = 2 * 0.5 = 1.
    for (int i = 0; i < 200; ++i)
        addBody(circleObject("ball", {float(i % 20) - 10.0f, float(i / 20) * 0.5f}, 0.2f), RigidbodyType2D::Dynamic);
    frame(3);
    const b2Profile& p = PhysicsWorld::get().world().GetProfile();
    // Exact comparison is meant here: a timer that reads no clock returns 0 itself, not a small
    // number.
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.broadphase, 0.0f);
}
