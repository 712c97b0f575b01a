#pragma once
// A 2D collider: a shape on its object, attached to the nearest Rigidbody2D on the object or
// above it (a collider with no body is static). Enabled through Component::setEnabled.
// Contacts reach every component of the collider's object and of its body's object through
// OnTrigger*2D / OnCollision*2D, after each physics step.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace pw {

class Rigidbody2D;
class GameObject;
class Transform;
class PhysicsWorld;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider towards the receiver
};

// What a receiver learns about a solid contact: the *other* party.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, or null
    GameObject* gameObject = nullptr;     // the other body's object, else the other collider's
    Transform* transform = nullptr;
    std::vector<ContactPoint2D> contacts;  // empty on exit
    Vec2 relativeVelocity;                 // other's velocity minus the receiver's, before the step
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

    // The nearest body on this object or an ancestor, or null.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the shape covers a world point (false while the collider is out of the simulation).
    bool OverlapPoint(Vec2 p) const;
    // World axis-aligned bounds of the shape; empty (at the object's position) when it has none.
    Rect bounds() const;
    // Whether the collider currently has a physics shape (false when disabled, inactive or degenerate).
    bool hasShape() const { return fixture_ != nullptr; }
    // The surface: none means the world's defaults (friction 0.4, no bounce). Takes effect at once,
    // on contacts already touching too.
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void setSharedMaterial(const PhysicsMaterial2D& m);
    void clearSharedMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend struct PhysicsFields;
    // The shape in world space, from the current transform: false when it cannot be built.
    struct WorldShape {
        bool circle = false;
        Vec2 center;         // world
        Vec2 half;           // box half extents
        float radius = 0;    // circle
        float angleDeg = 0;  // box rotation
    };
    virtual bool worldShape(WorldShape& out) const = 0;
    void markShapeDirty();

    bool isTrigger_ = false;
    Vec2 offset_{};
    std::optional<PhysicsMaterial2D> material_;

private:
    void applyMaterial();

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;         // static body of a collider with no Rigidbody2D
    Rigidbody2D* body_ = nullptr;       // attached body while the fixture lives on it
    bool live_ = false;                 // between OnEnable and OnDisable
    bool shapeDirty_ = true;
    bool degenerateWarned_ = false;     // once per collider
    bool nonFiniteWarned_ = false;      // once per bad spell
    uint64_t stamp_ = 0;
    uint64_t epoch_ = 0;
    int layer_ = -1;
    uint32_t pairHead_ = UINT32_MAX;    // first of the world's pairs this collider is in
    uint32_t kindEpoch_ = 0;            // moves on with every trigger-flag change
    uint8_t listen_ = 0;                // contact handlers on the objects that hear this collider
    uint64_t listenGen_ = 0;            // the world's listener generation listen_ was taken at
    bool syncListed_ = false;           // waiting in the world's list of colliders to sync
    uint32_t poseIndex_ = UINT32_MAX;
    // The shape last built, in the frame of its body.
    WorldShape built_{};
    size_t listIndex_ = SIZE_MAX;
};

}  // namespace pw
