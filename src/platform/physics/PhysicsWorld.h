#pragma once
// Engine-internal (game code uses Physics2D.h): the one Box2D world, transform sync, stepping,
// the touching set and the contact event queue. Game callbacks are never run from Box2D
// callbacks: contacts are diffed after each step and delivered from our own queue.
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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
    void sync();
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

private:
    PhysicsWorld();
    struct Filter : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };
    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct PairRec {
        Collider2D* a = nullptr;  // created first
        Collider2D* b = nullptr;
        bool trigger = false;
        uint64_t seq = 0;   // first touching
        uint64_t mark = 0;  // step it was last seen touching
        uint32_t kindA = 0, kindB = 0;  // the colliders' trigger-flag epochs when it began
    };
    struct Touch {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        Vec2 normal;
        Vec2 points[2];
        int pointCount;
    };

    void ensureBody(Rigidbody2D* rb);
    void destroyBody(Rigidbody2D* rb);
    void syncBody(Rigidbody2D* rb);
    void syncCollider(Collider2D* c);
    void dropShape(Collider2D* c);
    Rigidbody2D* findBody(const Collider2D* c) const;
    void collectFullKinematic();
    void afterStep();
    Event makeEvent(Event::Phase ph, const PairRec& r, const Touch* t, bool useStepVelocity) const;
    void deliver(const Event& e);
    void deliverSide(const Event& e, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                     Rigidbody2D* otherBody, Vec2 normal, Vec2 selfVel, Vec2 otherVel);
    void erasePair(std::unordered_map<PairKey, PairRec, PairHash>::iterator it);
    void applySettings();

    std::unique_ptr<b2World> world_;
    Filter filter_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    uint64_t epoch_ = 1;  // moves on whenever a body comes or goes: colliders look for theirs again

    std::unordered_map<PairKey, PairRec, PairHash> touching_;
    uint64_t seq_ = 0, stepMark_ = 0;
    std::vector<Touch> extra_;  // kinematic pairs found by our own overlap tests
    std::vector<Event> queue_;
    std::vector<Handle<Component>> scratch_;
    bool dispatching_ = false;
    bool massPending_ = false;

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
    static constexpr auto size = &BoxCollider2D::size_;
    static constexpr auto radius = &CircleCollider2D::radius_;
};

}  // namespace pw
