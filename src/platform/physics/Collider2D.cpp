#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsMaterial2DField.h"
#include "platform/physics/PhysicsWorld.h"

namespace pw {

PW_REGISTER(Collider2D) {
    t.field("isTrigger", PhysicsFields::isTrigger)
        .field("offset", PhysicsFields::offset)
        .field("sharedMaterial", PhysicsFields::sharedMaterial);
}

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
    if (fixture_ || ownBody_ || listIndex_ != SIZE_MAX || pairHead_ != UINT32_MAX) PhysicsWorld::get().forgetCollider(this);
}

void Collider2D::OnEnable() {
    live_ = true;
    PhysicsWorld::get().addCollider(this);
}

void Collider2D::OnDisable() {
    PhysicsWorld& w = PhysicsWorld::get();
    // Disable, deactivate and destroy all end this collider's contacts now, with exits. The
    // collider is out before game code hears of it, so a listener may switch it on again.
    auto exits = w.takeContactsOf(this, isMarkedForDestroy());
    live_ = false;
    w.removeCollider(this);
    w.emit(exits);
}

void Collider2D::OnDestroy() { PhysicsWorld::get().forgetCollider(this); }

void Collider2D::setIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    // Like a shape made anew: the next step's diff ends this collider's contacts and begins them again.
    ++kindEpoch_;
    if (fixture_) fixture_->SetSensor(t);
    PhysicsWorld::get().kindChanged(this);
}

void Collider2D::setOffset(Vec2 o) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        Log::warning(typeName() + " on '" + name() + "': ignoring a non-finite offset");
        return;
    }
    offset_ = o;
    markShapeDirty();
}

void Collider2D::setSharedMaterial(const PhysicsMaterial2D& m) {
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 || m.bounciness < 0) {
        Log::warning(typeName() + " on '" + name() + "': ignoring a material with negative or non-finite values");
        return;
    }
    material_ = m;
    applyMaterial();
}

void Collider2D::clearSharedMaterial() {
    material_.reset();
    applyMaterial();
}

void Collider2D::applyMaterial() {
    if (!fixture_) return;  // the next fixture is built with it
    const PhysicsMaterial2D m = material_.value_or(PhysicsMaterial2D{});  // the defaults are the world's
    fixture_->SetFriction(m.friction);
    fixture_->SetRestitution(m.bounciness);
    // Box2D mixes a contact's values when it begins; touching contacts take the new ones now.
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next) {
        if (e->contact->GetFixtureA() != fixture_ && e->contact->GetFixtureB() != fixture_) continue;
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

void Collider2D::markShapeDirty() {
    shapeDirty_ = true;
    PhysicsWorld::get().shapeChanged(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && !rb->gone_) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    PhysicsWorld::get().sync();
    return fixture_ && fixture_->GetBody()->IsEnabled() && fixture_->TestPoint({p.x, p.y});
}

Rect Collider2D::bounds() const {
    PhysicsWorld::get().sync();
    WorldShape s;
    if (!fixture_ || !worldShape(s)) {
        Vec3 p = transform()->position();
        return {p.x, p.y, 0, 0};
    }
    if (s.circle) return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
    float a = s.angleDeg * Mathf::Deg2Rad;
    float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    float ex = c * s.half.x + sn * s.half.y, ey = sn * s.half.x + c * s.half.y;
    return {s.center.x - ex, s.center.y - ey, 2 * ex, 2 * ey};
}

}  // namespace pw
