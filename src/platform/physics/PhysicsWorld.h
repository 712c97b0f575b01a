#pragma once
// Engine-internal (game code uses Physics2D.h): the one Box2D world, transform sync, stepping,
// the touching set and the contact event queue. Game callbacks are never run from Box2D
// callbacks: Box2D's begin/end notices only mark pairs to look at again, the pairs are judged
// after each step and the events delivered from our own queue.
//
// A contact nobody handles makes no event: which handlers the components of either side override
// is read from their classes as the step's contacts are collected, so a handler that arrives
// during a dispatch hears its pairs from the next step on.
//
// Resting bodies sleep once they stand still. Whatever could change how a sleeping body moves or
// what it touches wakes it (and, where Box2D would not notice, the bodies touching it), and a
// sleeping pair that still touches keeps its stay events, so sleeping changes no outcome.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Physics2D.h"

namespace pw {

class PhysicsWorld {
public:
    static PhysicsWorld& get();

    b2World& world();  // made on first use

    // Settings.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g);
    bool layersCollide(int a, int b) const;
    void setIgnoreLayers(int a, int b, bool ignore);
    void loadSettings(const std::string& path);
    void useDefaultSettings();

    // Component notifications.
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);  // leaves the world; its colliders stay attached but inactive
    void forgetBody(Rigidbody2D* rb);  // being freed
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);  // drops its shape
    void forgetCollider(Collider2D* c);  // being freed: drops its pairs silently
    void shapeChanged(Collider2D* c);
    void kindChanged(Collider2D* c);     // its trigger flag flipped
    void bodyChanged(Rigidbody2D* rb);   // a property that moves it differently: it must not sleep through it
    void forceAdded(Rigidbody2D* rb);
    void constraintsChanged(Rigidbody2D* rb);
    void fullKinematicChanged(Rigidbody2D* rb);
    // Box2D never updates a contact between a static and a sleeping body: once the next step's
    // new contacts exist, this wakes the body and everything it has a contact with.
    void wakeAroundLater(b2Body* b);
    // Every way a body wakes passes here, so the walks after a step visit awake bodies only.
    void noteAwake(Rigidbody2D* rb);

    // A contact event waiting for delivery.
    struct Event {
        enum Phase : uint8_t { Enter, Stay, Exit } phase = Enter;
        bool trigger = false;
        bool destroying = false;  // objects being destroyed get nothing
        uint64_t seq = 0;
        Handle<Collider2D> a, b;
        Handle<Rigidbody2D> bodyA, bodyB;
        Vec2 velA, velB;
        Vec2 normal;  // from a towards b
        Vec2 points[2];
        int pointCount = 0;
    };
    // Takes every pair of the collider (or of the body's colliders) out of the touching set and
    // returns their exits; emit() delivers them now or, inside a dispatch, after the running queue.
    std::vector<Event> takeContactsOf(Collider2D* c, bool destroying);
    std::vector<Event> takeContactsOfBody(Rigidbody2D* rb);
    void emit(std::vector<Event>& evs);
    void applyMass(Rigidbody2D* rb);

    // Brings Box2D up to date with transforms and component state (before steps and queries).
    void sync() { syncAll(false); }
    void step();
    void dispatch();
    void reset();

    // Queries.
    std::vector<RaycastHit2D> raycast(Vec2 origin, Vec2 dir, float distance, int mask);
    std::vector<Collider2D*> overlapPoint(Vec2 p, int mask);
    std::vector<Collider2D*> overlapShape(const b2Shape& shape, const b2AABB& box, int mask);
    void sortByDepth(std::vector<Collider2D*>& v) const;

    static Collider2D* colliderOf(const b2Fixture* f) {
        return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
    }
    bool queryable(const Collider2D* c, int mask) const;

    // The contact handlers the component's class overrides, as its registered type declares.
    static uint8_t contactHandlersOf(const Component* c);

private:
    PhysicsWorld();
    struct Filter : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };
    // Box2D's touching notices, for bookkeeping only; the solved contacts name the bodies Box2D woke.
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact* c) override;
        void EndContact(b2Contact* c) override;
        void PostSolve(b2Contact* c, const b2ContactImpulse*) override;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    // A collider pair that touches, touched until this step, or began touching in Box2D since the
    // last step. Lives in one slot of pairs_ and in both colliders' lists.
    struct Pair {
        Collider2D* a = nullptr;  // created first
        Collider2D* b = nullptr;
        b2Contact* contact = nullptr;  // Box2D's contact while it touches
        uint64_t seq = 0;              // first touching; 0 while not in the touching set
        uint32_t next[2] = {kNone, kNone}, prev[2] = {kNone, kNone};  // [0] in a's list, [1] in b's
        uint32_t kindA = 0, kindB = 0;  // the colliders' trigger-flag epochs when it began
        uint64_t extraStep = 0;         // step in which our own overlap test last found it
        uint32_t extraIndex = 0;        // its touch in extra_ that step
        uint64_t enterStep = 0;
        bool trigger = false;
        bool dirty = false;  // waiting in dirty_
        bool inStays = false;
    };
    struct Touch {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        Vec2 normal;
        Vec2 points[2];
        int pointCount;
    };
    // One per object carrying a body or colliders: the sync walk reads each such transform and
    // object once and nothing else, unless they changed.
    struct PoseSlot {
        Transform* t;
        GameObject* go;
        uint64_t stamp;  // the transform's userStamp when last looked at
        int layer;       // the object's layer when last looked at
        uint16_t bodies, colliders;
    };

    void syncAll(bool forStep);
    void ensureBody(Rigidbody2D* rb);
    void destroyBody(Rigidbody2D* rb);
    void syncBody(Rigidbody2D* rb);
    void syncCollider(Collider2D* c);
    void setAttached(Collider2D* c, Rigidbody2D* rb);
    void destroyFixture(Collider2D* c);
    void dropShape(Collider2D* c);
    Rigidbody2D* findBody(const Collider2D* c) const;
    void markColliderDirty(Collider2D* c);
    void collectFullKinematic();
    void writeBack();
    void afterStep();
    Event makeEvent(Event::Phase ph, const Pair& p, bool useStepVelocity) const;
    void fillManifold(Event& e, const Pair& p) const;
    void deliver(const Event& e);
    void deliverSide(const Event& e, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                     Rigidbody2D* otherBody, Vec2 normal, Vec2 selfVel, Vec2 otherVel);
    void applySettings();

    void wake(b2Body* b);
    void wakeAround(b2Body* b);  // the body and everything it has a contact with
    void noteAwake(b2Body* b);
    void wakeAll();
    void joinPose(GameObject* go, uint32_t& index, bool collider);
    void leavePose(uint32_t& index, bool collider);
    void poseChanged(uint32_t index);

    // Pairs.
    uint32_t findPair(const Collider2D* a, const Collider2D* b) const;
    uint32_t addPair(Collider2D* a, Collider2D* b);
    void freePair(uint32_t i);
    void markPairDirty(uint32_t i);
    void mapInsert(uint64_t ka, uint64_t kb, uint32_t index);
    void mapErase(uint64_t ka, uint64_t kb);
    void mapGrow();
    template <class F> void forEachPairOf(const Collider2D* c, F f);
    uint8_t sideHandlers(Collider2D* c);
    bool listens(const Pair& p, uint8_t triggerBit, uint8_t collisionBit);
    uint64_t listenerGeneration();
    void rebuildStays();

    std::unique_ptr<b2World> world_;
    Filter filter_;
    Listener listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<PoseSlot> poses_;
    std::vector<Rigidbody2D*> awake_;  // awake, or woken since the last step, or touched by it
    std::vector<Rigidbody2D*> changedBodies_;
    uint64_t epoch_ = 1;        // moves on whenever a body comes or goes: colliders look for theirs again
    uint64_t syncedEpoch_ = 0;  // the epoch the last full collider sync saw
    uint64_t changesAtMark_ = 0, markStamp_ = 0;  // the transform change count and stamp at the last sync
    struct HotPose {
        uint32_t slot;
        Transform* t;  // the slot's, to notice the slot being reused
    };
    static constexpr size_t kHotPoses = 8;
    std::vector<HotPose> hot_;  // poses the last full walk found moved
    bool walkAll_ = true;       // the next sync reads every pose (a new world, or the first)
    bool bodiesPending_ = false;  // some registered body has no Box2D body yet
    std::vector<Collider2D*> dirtyColliders_;
    std::vector<Rigidbody2D*> massDirty_;
    std::vector<Rigidbody2D*> forced_;       // bodies with a force for the next step
    std::vector<Rigidbody2D*> frozen_;       // bodies with a frozen axis
    std::vector<Rigidbody2D*> fullKinematic_;
    std::vector<b2Body*> wakeLater_;

    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<uint32_t> dirty_;
    // Open-addressed map from the two colliders' instance ids to the pair's slot.
    struct MapEntry {
        enum State : uint8_t { Empty, Live, Erased };
        uint64_t a = 0, b = 0;
        uint32_t index = 0;
        State state = Empty;
    };
    std::vector<MapEntry> map_;
    size_t mapUsed_ = 0, mapLive_ = 0;
    // Touching pairs some component hears stay events of, in order of first touching.
    struct StayRef {
        uint32_t pair;
        uint64_t seq;
    };
    std::vector<StayRef> stays_;
    bool staysStale_ = false;
    uint64_t listenGen_ = 1;
    size_t sigCount_ = 0;
    uint64_t sigBack_ = 0;

    uint64_t seq_ = 0, stepMark_ = 0;
    std::vector<Touch> extra_;  // kinematic pairs found by our own overlap tests
    std::vector<uint32_t> extraPairs_, extraSeen_;  // pairs extra_ found this step, and last step
    std::vector<uint32_t> recheck_;
    std::vector<Event> queue_;
    std::vector<Event> exits_, enters_;
    std::vector<uint32_t> fresh_;
    std::vector<Rigidbody2D*> moved_;
    std::vector<std::pair<int, size_t>> depths_;
    std::vector<Handle<Component>> scratch_;
    Collision2D collision_;
    bool dispatching_ = false;

    Vec2 gravity_{0.0f, -9.81f};
    uint32_t ignore_[32] = {};
    // What a reset returns to.
    Vec2 projectGravity_{0.0f, -9.81f};
    uint32_t projectIgnore_[32] = {};
};

}  // namespace pw

namespace pw {

// Scene-data members, for the registrations.
struct PhysicsFields {
    static constexpr auto bodyType = &Rigidbody2D::bodyType_;
    static constexpr auto mass = &Rigidbody2D::mass_;
    static constexpr auto gravityScale = &Rigidbody2D::gravityScale_;
    static constexpr auto simulated = &Rigidbody2D::simulated_;
    static constexpr auto constraints = &Rigidbody2D::constraints_;
    static constexpr auto linearDrag = &Rigidbody2D::linearDrag_;
    static constexpr auto angularDrag = &Rigidbody2D::angularDrag_;
    static constexpr auto fullKinematic = &Rigidbody2D::fullKinematic_;
    static constexpr auto isTrigger = &Collider2D::isTrigger_;
    static constexpr auto offset = &Collider2D::offset_;
    static constexpr auto sharedMaterial = &Collider2D::material_;
    static constexpr auto size = &BoxCollider2D::size_;
    static constexpr auto radius = &CircleCollider2D::radius_;
};

}  // namespace pw
