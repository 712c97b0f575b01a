/*
 * Each tap draws a new x and y between -100 and 100 and pushes the ball's body by them, so
 * direction and strength are both random and a push can be close to nothing.
 */
#include "places/home_town/IceBallForce.h"

#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

void IceBallForce::Start() { rb = GetComponent<Rigidbody2D>(); }

void IceBallForce::OnMouseDown() {
    x = Random::Range(-100.0f, 100.0f);
    y = Random::Range(-100.0f, 100.0f);
    if (Rigidbody2D* body = rb.get()) body->AddForce({x, y}, ForceMode2D::Force);
    else Debug::LogWarning("IceBallForce on '" + name() + "' has no physics body");
}

PW_REGISTER(IceBallForce) {
    using C = IceBallForce;
    t.field("x", &C::x).field("y", &C::y).state("rb", &C::rb);
}

}  // namespace pw
