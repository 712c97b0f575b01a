// Sleeping: a body at rest sleeps only once it stands still, its pairs keep their stay events,
// and anything that could move it or change what it touches wakes it.
#include <functional>

#include "PhysicsKit.h"
#include "platform/physics/PhysicsWorld.h"

using namespace physkit;

namespace {

// Finds the Box2D body that belongs to a component by walking the world's body list and comparing
// the user data pointer, since Rigidbody2D is not asked for its sleep state here. asleep builds on
// it, and the tests use that to confirm that a crate really sleeps before they disturb it.
// restingCrate supplies the common start: a crate left on a floor until it sleeps, with its event
// log emptied. Each test then changes one thing and reads positions or events after more frames.
b2Body* box2dBodyOf(const Rigidbody2D* rb) {
    for (b2Body* b = PhysicsWorld::get().world().GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(rb)) return b;
    return nullptr;
}

// A component with no Box2D body counts as not asleep, so a true result also proves that the body
// exists.
bool asleep(const Rigidbody2D* rb) {
    b2Body* b = box2dBodyOf(rb);
    return b && !b->IsAwake();
}

class PhysicsSleeping : public PhysicsTest {
protected:
    // Runs again for each row of the table below, which also turns gravity back down after the row
    // that reverses it.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics2D::setGravity({0, -9.81f});
    }
    struct Rest {
        GameObject* floor;
        GameObject* crate;
        Rigidbody2D* rb;
    };
    // A crate come to rest on a floor (a plain collider, or one with a static body), with a recorder.
    Rest restingCrate(bool floorBody = false) {
        GameObject* floor = boxObject("floor", {0, 0}, {4, 1});
        if (floorBody) addBody(floor, RigidbodyType2D::Static);
        GameObject* crate = boxObject("crate", {0, 1.0f});
        auto* rb = addBody(crate, RigidbodyType2D::Dynamic);
        crate->AddComponent<PhysRecorder>();
        // The crate starts exactly on the floor's top: 0.5 plus half its height gives 1.0. 100
        // frames are two seconds, well past the half second of stillness Box2D wants before sleep.
        frame(100);
        // Drops the landing events, so the counts in the tests begin at zero.
        events().clear();
        return {floor, crate, rb};
    }
};

}  // namespace

TEST_F(PhysicsSleeping, ARestingBodySleepsAndKeepsItsStays) {
    Rest r = restingCrate();
    ASSERT_TRUE(asleep(r.rb));
    Vec3 at = r.crate->transform()->position();
    frame(50);
    EXPECT_EQ(count("crate:CollisionStay:floor"), 50) << "every step while asleep";
    // The total equals the stay count, so no enter or exit slipped in when the body fell asleep.
    EXPECT_EQ(events().size(), 50u);
    EXPECT_EQ(r.crate->transform()->position(), at);
    EXPECT_EQ(r.rb->velocity(), Vec2(0, 0));
}

TEST_F(PhysicsSleeping, ASleepingBodyWakesForWhateverWouldMoveIt) {
    struct Row {
        const char* what;
        bool floorBody;
        std::function<void(Rest&)> act;
        std::function<void(Rest&)> expect;  // after 30 more frames
    };
    // The crate rests at y = 1. In 30 frames, or 0.6 s, free fall covers about 1.8 units, which
    // takes it well below 0.
    auto fell = [](Rest& r) { EXPECT_LT(r.crate->transform()->position().y, 0.0f); };
    auto rose = [](Rest& r) { EXPECT_GT(r.crate->transform()->position().y, 1.2f); };
    // Each act either changes the crate itself or takes away what holds it up, and expect then
    // reads the motion. The spots at x = 3 and x = -3 are off the floor, which ends at 2 on each
    // side. A force of 300 over one 0.02 s step adds the same momentum as the impulse of 6, so
    // both rows expect the same rise.
    const Row rows[] = {
        {"teleported", false, [](Rest& r) { r.crate->transform()->setPosition({3, 3, 0}); },
         [](Rest& r) { EXPECT_LT(r.crate->transform()->position().y, 2.0f) << "falls from where it was put"; }},
        {"given a velocity", false, [](Rest& r) { r.rb->setVelocity({1, 0}); },
         [](Rest& r) { EXPECT_GT(r.crate->transform()->position().x, 0.05f); }},
        {"given an impulse", false, [](Rest& r) { r.rb->AddForce({0, 6}, ForceMode2D::Impulse); }, rose},
        {"pushed by a force", false, [](Rest& r) { r.rb->AddForce({0, 300}); }, rose},
        {"its gravity turned over", false, [](Rest& r) { r.rb->setGravityScale(-1); }, rose},
        {"the world's gravity turned over", false, [](Rest&) { Physics2D::setGravity({0, 9.81f}); }, rose},
        {"turned into a trigger", false, [](Rest& r) { r.crate->GetComponent<BoxCollider2D>()->setIsTrigger(true); }, fell},
        {"picked up and carried", false,
         [](Rest& r) {
             // As a trigger the crate no longer collides, so gravity is the one thing that moves
             // it after it is put down in the air.
             r.crate->GetComponent<BoxCollider2D>()->setIsTrigger(true);
             r.crate->transform()->setPosition({-3, 2, 0});
         },
         [](Rest& r) { EXPECT_LT(r.crate->transform()->position().y, 2.0f) << "gravity acts in the hand"; }},
        {"its floor switched off", false, [](Rest& r) { r.floor->GetComponent<BoxCollider2D>()->setEnabled(false); }, fell},
        {"its floor moved away", false, [](Rest& r) { r.floor->transform()->setPosition({10, 0, 0}); }, fell},
        {"its floor scaled to nothing", false, [](Rest& r) { r.floor->transform()->setLocalScale({0, 0, 1}); }, fell},
        {"its floor turned into a trigger", false,
         [](Rest& r) { r.floor->GetComponent<BoxCollider2D>()->setIsTrigger(true); }, fell},
        {"its floor moved to a layer it ignores", false,
         [](Rest& r) {
             // The rule alone changes nothing for this pair, as the floor is not on layer 5 yet.
             // The change of layer on the next line is what ends the contact.
             Physics2D::IgnoreLayerCollision(0, 5);
             r.floor->setLayer(5);
         },
         fell},
        {"its layer told to ignore itself", false, [](Rest&) { Physics2D::IgnoreLayerCollision(0, 0); }, fell},
        {"its floor's body moved away", true, [](Rest& r) { r.floor->transform()->setPosition({10, 0, 0}); }, fell},
        {"its floor's body taken out", true, [](Rest& r) { r.floor->GetComponent<Rigidbody2D>()->setSimulated(false); }, fell},
        {"its floor's body made dynamic", true,
         [](Rest& r) { r.floor->GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Dynamic); }, fell},
    };
    for (const Row& row : rows) {
        SetUp();
        SCOPED_TRACE(row.what);
        Rest r = restingCrate(row.floorBody);
        // Without this a crate that was still awake would pass the row and prove nothing about
        // waking.
        ASSERT_TRUE(asleep(r.rb));
        row.act(r);
        frame(30);
        row.expect(r);
    }
}

TEST_F(PhysicsSleeping, AStaticTriggerMovedOverASleepingBodyFindsIt) {
    // Box2D never updates a contact between a static and a sleeping body on its own.
    Rest r = restingCrate();
    GameObject* zone = boxObject("zone", {5, 1});
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    zone->AddComponent<PhysRecorder>();
    // Brings the zone into the world away from the crate, so that the later move is a change to a
    // known collider and not a new one. The sleep check after it shows that adding the zone did
    // not wake the crate.
    frame();
    ASSERT_TRUE(asleep(r.rb));
    events().clear();
    // Both objects carry a recorder, so each side of the pair must report the enter once.
    zone->transform()->setPosition({0.3f, 1, 0});
    frame();
    EXPECT_EQ(count("zone:TriggerEnter:crate"), 1);
    EXPECT_EQ(count("crate:TriggerEnter:zone"), 1);
    zone->transform()->setPosition({5, 1, 0});
    frame();
    EXPECT_EQ(count("zone:TriggerExit:crate"), 1);
    // This one has no recorder, so only the crate's side is checked.
    GameObject* later = boxObject("later", {0, 1});
    later->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    frame();
    EXPECT_EQ(count("crate:TriggerEnter:later"), 1) << "a trigger made over it";
    EXPECT_GT(r.crate->transform()->position().y, 0.9f) << "and the crate stays put";
}

TEST_F(PhysicsSleeping, ABodyFloatingFreeKeepsItsSlowDrift) {
    // Box2D would call it asleep after half a second below 1 cm/s, and stop it.
    Physics2D::setGravity({0, 0});
    GameObject* g = boxObject("mote", {0, 0});
    auto* rb = addBody(g, RigidbodyType2D::Dynamic);
    // 0.002 units per second is below Box2D's sleep limit of 0.01. Over 200 frames of 0.02 s it
    // adds up to 0.008, the position expected below.
    rb->setVelocity({0.002f, 0});
    frame(200);
    EXPECT_NEAR(g->transform()->position().x, 0.008f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec2(0.002f, 0));
    // The position alone could match just before sleep sets in, so the sleep state is checked too.
    EXPECT_FALSE(asleep(rb));
}
