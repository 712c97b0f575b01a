/*
 * Answers a collision by adding a leftward force of size speed to a body tagged "chiri"; at the
 * default of 0 nothing moves.
 */
#include "places/home_town/gun_action.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

void gun_action::OnCollisionEnter2D(const Collision2D& c) {
    if (!c.gameObject || c.gameObject->tag != "chiri") return;
    // The collision may carry no body, so the object's own component is tried next.
    Rigidbody2D* rb = c.rigidbody ? c.rigidbody : c.gameObject->GetComponent<Rigidbody2D>();
    if (rb) rb->AddForce({-speed, 0.0f});
    else Debug::LogWarning("gun_action: '" + c.gameObject->name + "' has no physics body");
}

void gun_action::gun_click() {}

PW_REGISTER(gun_action) {
    t.field("speed", &gun_action::speed).method("gun_click", &gun_action::gun_click);
}

}  // namespace pw
