/*
 * Sets the gravity scale of a touching object's 2D body to zero, whether the touch comes as a
 * solid contact or through a trigger, and raises a shared flag while a solid contact with an
 * object named board_col lasts.
 */
#include "interaction/Collision.h"

#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"

namespace pw {

RunStatic<bool> Collision::chk{false};

void Collision::Weightless(GameObject* o) {
    // The name goes into warned_ only when no body is found, so two bodiless objects of the same
    // name give one warning between them.
    if (!o) return;
    if (auto* body = o->GetComponent<Rigidbody2D>()) body->setGravityScale(0.0f);
    else if (warned_.insert(o->name).second)
        Debug::LogWarning("Collision on '" + name() + "': '" + o->name + "' has no 2D body to make weightless");
}

void Collision::OnCollisionEnter2D(const Collision2D& c) { Weightless(c.gameObject); }
void Collision::OnTriggerEnter2D(Collider2D* other) { Weightless(other->gameObject()); }

void Collision::OnCollisionStay2D(const Collision2D& c) {
    if (c.gameObject && c.gameObject->name == "board_col") chk = true;
}

PW_REGISTER(Collision) {
    t.state("chk", [](const Collision&) { return Collision::chk.get(); });
}

}  // namespace pw
