/*
 * On release, makes its own box collider solid, zeroes the body's gravity and velocity so nothing
 * carries it on, then restores myPos in parent space.
 */
#include "interaction/SetPosition.h"

#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

void SetPosition::OnMouseUp() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->setIsTrigger(false);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->setGravityScale(0);
        body->setVelocity({0, 0});
    }
    transform()->setLocalPosition(myPos);
}

PW_REGISTER(SetPosition) { t.field("myPos", &SetPosition::myPos); }

}  // namespace pw
