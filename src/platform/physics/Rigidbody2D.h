#pragma once
// A 2D body: moves its object by simulation (dynamic), by its velocity (kinematic) or not at all (static).
// Colliders on the object and its descendants attach to the nearest body above them. Moving the
// object by script teleports the body at the next step (velocity kept); after each step the body's
// pose is written back to the object. Switching the component off acts like simulated = false.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace pw {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool k) { setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    // Set explicitly (default 1); never derived from collider area.
    float mass() const { return mass_; }
    void setMass(float m);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    // Read back at once; drives the next step.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSec);

    // Off: the body and its colliders leave the simulation and the queries (their contacts exit).
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    int constraints() const { return constraints_; }
    void setConstraints(int c);

    // Kinematic/kinematic and kinematic/static pairs report contacts too (no solver response).
    bool useFullKinematicContacts() const { return fullKinematic_; }
    void setUseFullKinematicContacts(bool on);

    // Force: applied during the next step only (dv = F/m*dt). Impulse: dv = F/m at once.
    void AddForce(Vec2 f, ForceMode2D mode = ForceMode2D::Force);

    Vec2 position() const;   // world position of the body
    float rotation() const;  // world rotation in degrees

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend struct PhysicsFields;
    // Scene data.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    bool simulated_ = true;
    int constraints_ = None;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool fullKinematic_ = false;

    // Run-time state.
    b2Body* body_ = nullptr;
    bool live_ = false;  // between OnEnable and OnDisable
    bool gone_ = false;  // OnDestroy ran
    bool massDirty_ = true;
    Vec2 velocity_{};        // kept while no Box2D body exists
    float angularVelocity_ = 0;  // radians per second, same
    Vec2 pendingForce_{};
    Vec2 preStepVelocity_{};  // when the last step began
    uint64_t stamp_ = 0;  // transform userStamp at the last sync or write-back
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;  // pose at the last sync or write-back
    float restX_ = 0, restY_ = 0, restAngle_ = 0;  // where it came to rest, while atRest_
    bool atRest_ = false;
    Vec2 frozenAt_{};
    bool badPoseWarned_ = false;
    bool forced_ = false;        // in the world's list of bodies with a force for the next step
    bool frozenListed_ = false;  // in the world's list of bodies with a frozen axis
    bool fullKinematicListed_ = false;
    bool massListed_ = false;
    size_t listIndex_ = SIZE_MAX;
    size_t awakeIndex_ = SIZE_MAX;  // in the world's list of awake bodies
    uint32_t poseIndex_ = UINT32_MAX;
};

}  // namespace pw
