/*
 * Checks each change to a 2D body, stores it in plain members, and passes it to the Box2D body
 * when one exists. Values set before that are kept in the members, and the velocity and pose
 * getters fall back on members or the transform. Changes that could alter the motion of a sleeping
 * body are also reported to the shared PhysicsWorld, which wakes it. When a body leaves the
 * simulation, its contacts are taken out first and their exits emitted last, once the body is out.
 * Angular velocity is in degrees for callers and radians inside.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace pw {

// The members are private, so their pointers come from PhysicsFields, which is a friend. The two
// state entries go through the getters and so report the live Box2D values while a body exists.
PW_REGISTER(Rigidbody2D) {
    t.field("bodyType", PhysicsFields::bodyType)
        .field("mass", PhysicsFields::mass)
        .field("gravityScale", PhysicsFields::gravityScale)
        .field("simulated", PhysicsFields::simulated)
        .field("constraints", PhysicsFields::constraints)
        .field("linearDrag", PhysicsFields::linearDrag)
        .field("angularDrag", PhysicsFields::angularDrag)
        .field("useFullKinematicContacts", PhysicsFields::fullKinematic)
        .state("velocity", [](const Rigidbody2D& b) { Vec2 v = b.velocity(); return json::array({v.x, v.y}); })
        .state("angularVelocity", [](const Rigidbody2D& b) { return b.angularVelocity(); });
}

namespace {
bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// After OnDestroy this is skipped unless a Box2D body or a list entry is still held. An object
// whose OnDestroy never ran always goes through forgetBody, so the world keeps no pointer to freed
// memory.
Rigidbody2D::~Rigidbody2D() {
    if (!gone_ || body_ || listIndex_ != SIZE_MAX) PhysicsWorld::get().forgetBody(this);
}

void Rigidbody2D::OnEnable() {
    live_ = true;
    PhysicsWorld::get().addBody(this);
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld& w = PhysicsWorld::get();
    // Switching the component off takes the body out like simulated = false. When the object goes
    // inactive or is destroyed, its colliders report their own exits.
    std::vector<PhysicsWorld::Event> exits;
    // Must come before removeBody, while the pairs are still in the touching set.
    if (gameObject()->activeInHierarchy() && !isMarkedForDestroy()) exits = w.takeContactsOfBody(this);
    live_ = false;
    w.removeBody(this);
    w.emit(exits);
}

void Rigidbody2D::OnDestroy() {
    gone_ = true;
    PhysicsWorld::get().forgetBody(this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    // An enum can carry any integer cast to it, so the range is checked: 3 is refused and the old
    // type stays.
    if (static_cast<int>(t) < 0 || static_cast<int>(t) > 2) {
        Log::warning("Rigidbody2D on '" + name() + "': unknown body type " + std::to_string(static_cast<int>(t)));
        return;
    }
    if (t == bodyType_) return;
    bodyType_ = t;
    if (!body_) return;
    // Box2D keeps the velocity (static zeroes it) and drops the contacts, waking what rested on the
    // body; our diff decides at the next step. A static body must wake what it touches anew.
    PhysicsWorld& w = PhysicsWorld::get();
    body_->SetType(t == RigidbodyType2D::Dynamic ? b2_dynamicBody
                   : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_staticBody);
    // SetType makes Box2D recompute the mass from the fixtures, so ours has to be put back
    // afterwards.
    w.applyMass(this);
    w.bodyChanged(this);
    w.wakeAroundLater(body_);
}

void Rigidbody2D::setMass(float m) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with zero and negatives. AddForce divides by this mass.
    if (!(m > 0.0f) || !std::isfinite(m)) {
        Log::warning("Rigidbody2D on '" + name() + "': mass must be a positive number; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    if (!body_) return;
    PhysicsWorld::get().applyMass(this);
    PhysicsWorld::get().bodyChanged(this);
}

void Rigidbody2D::setGravityScale(float g) {
    if (!std::isfinite(g)) {
        Log::warning("Rigidbody2D on '" + name() + "': ignoring a non-finite gravityScale");
        return;
    }
    gravityScale_ = g;
    // Setting the value Box2D already has returns here, so a script that repeats it each frame
    // doesn't keep the body awake.
    if (!body_ || body_->GetGravityScale() == g) return;
    body_->SetGravityScale(g);
    PhysicsWorld::get().bodyChanged(this);  // Box2D would let it sleep on under the new gravity
}

void Rigidbody2D::setLinearDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        Log::warning("Rigidbody2D on '" + name() + "': linearDrag must be a number >= 0");
        return;
    }
    linearDrag_ = d;
    if (!body_ || body_->GetLinearDamping() == d) return;
    body_->SetLinearDamping(d);
    PhysicsWorld::get().bodyChanged(this);
}

void Rigidbody2D::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        Log::warning("Rigidbody2D on '" + name() + "': angularDrag must be a number >= 0");
        return;
    }
    angularDrag_ = d;
    if (!body_ || body_->GetAngularDamping() == d) return;
    body_->SetAngularDamping(d);
    PhysicsWorld::get().bodyChanged(this);
}

Vec2 Rigidbody2D::velocity() const {
    if (body_) return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    // velocity_ may still hold a value from before the type became static, so static is answered
    // with zero.
    return bodyType_ == RigidbodyType2D::Static ? Vec2{} : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finite2(v)) {
        Log::warning("Rigidbody2D on '" + name() + "': ignoring a non-finite velocity");
        return;
    }
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = v;
    if (!body_) return;
    body_->SetLinearVelocity({v.x, v.y});  // wakes the body unless it is zero, as a sleeping body's is
    if (body_->IsAwake()) PhysicsWorld::get().noteAwake(this);
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * Mathf::Rad2Deg;
}

void Rigidbody2D::setAngularVelocity(float degPerSec) {
    if (!std::isfinite(degPerSec)) {
        Log::warning("Rigidbody2D on '" + name() + "': ignoring a non-finite angularVelocity");
        return;
    }
    // Dropped without a warning, and the stored value stays as it was.
    if (bodyType_ == RigidbodyType2D::Static || (constraints_ & FreezeRotation)) return;
    angularVelocity_ = degPerSec * Mathf::Deg2Rad;
    if (!body_) return;
    body_->SetAngularVelocity(angularVelocity_);
    if (body_->IsAwake()) PhysicsWorld::get().noteAwake(this);
}

void Rigidbody2D::setSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    if (!body_) return;
    PhysicsWorld& w = PhysicsWorld::get();
    if (!on) {
        // Taken before SetEnabled(false), which destroys the Box2D contacts. The handlers run from
        // emit, so they already find the body disabled.
        auto exits = w.takeContactsOfBody(this);
        body_->SetEnabled(false);  // Box2D wakes what rested on it
        w.emit(exits);
    } else {
        body_->SetEnabled(true);  // contacts come back at the next step, with fresh enters
        w.bodyChanged(this);
        w.wakeAroundLater(body_);
    }
}

void Rigidbody2D::setConstraints(int c) {
    // Bits outside the three axes are dropped: 12 & 7 leaves 4, FreezeRotation.
    constraints_ = c & FreezeAll;
    PhysicsWorld& w = PhysicsWorld::get();
    // Called even without a Box2D body, so the world's record of frozen axes follows the member.
    w.constraintsChanged(this);
    if (!body_) return;
    // A change of this flag zeroes the spin and recomputes the mass in Box2D, hence applyMass
    // after it.
    body_->SetFixedRotation((constraints_ & FreezeRotation) != 0);
    w.applyMass(this);
    w.bodyChanged(this);
}

void Rigidbody2D::setUseFullKinematicContacts(bool on) {
    fullKinematic_ = on;
    PhysicsWorld::get().fullKinematicChanged(this);
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    if (!finite2(f)) {
        Log::warning("Rigidbody2D on '" + name() + "': ignoring a non-finite force");
        return;
    }
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        // With mass 2 and velocity (1, 0), an impulse of (6, 0) gives (4, 0). It works without a
        // Box2D body too, and a quotient that overflows is refused by setVelocity.
        setVelocity(velocity() + f / mass_);
    } else {
        // Forces add up until the step: (1, 0) and then (2, 0) leave (3, 0) pending.
        pendingForce_ += f;
        PhysicsWorld::get().forceAdded(this);
    }
}

Vec2 Rigidbody2D::position() const {
    // A transform moved since the last sync is where the body is about to be.
    if (body_ && transform()->userStamp() == stamp_) return {body_->GetPosition().x, body_->GetPosition().y};
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    // Same stamp test as position(), so both getters switch to the transform together.
    if (body_ && transform()->userStamp() == stamp_) return body_->GetAngle() * Mathf::Rad2Deg;
    return transform()->rotationZ();
}

}  // namespace pw
