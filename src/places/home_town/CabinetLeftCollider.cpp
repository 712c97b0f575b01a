/*
 * Moves whatever bumps into it, unless tagged Player, under its own parent and stops its body
 * there.
 */
#include "places/home_town/CabinetLeftCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

void CabinetLeftCollider::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* other = c.gameObject;
    if (!other || other->CompareTag("Player")) return;
    Transform* t = other->transform();
    t->SetParent(transform()->parent(), true);
    // The index counts among the new parent's children, so the reparenting has to come first.
    t->SetSiblingIndex(4);
    if (auto* rb = other->GetComponent<Rigidbody2D>()) {
        // Without gravity the body would still coast on its old speed, so that is cleared too.
        rb->setGravityScale(0);
        rb->setVelocity({0, 0});
    }
    Debug::Log("Done");
}

PW_REGISTER(CabinetLeftCollider) {}

}  // namespace pw
