/*
 * Turns the ball's trigger contacts into permissions for the two footballers: entering a zone sets
 * a flag on Players or AI, leaving it clears the flag. The zone's tag decides which flag. The ball
 * kicks nothing through these flags itself; its one direct push is for a ball resting on the
 * computer's body.
 */
#include "places/school_castle/Ball.h"

#include "places/school_castle/AI.h"
#include "places/school_castle/Players.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

void Ball::zone(Collider2D* other, bool on) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g) return;
    if (g->CompareTag("Player")) {
        // A missing player object or component is passed over silently, and so it is for the
        // computer below.
        if (Players* p = player.get() ? player->GetComponent<Players>() : nullptr) p->canshoot = on;
    } else if (g->CompareTag("canHeadAI")) {
        if (AI* a = _AI.get() ? _AI->GetComponent<AI>() : nullptr) a->canhead = on;
    } else if (g->CompareTag("canShootAI")) {
        if (AI* a = _AI.get() ? _AI->GetComponent<AI>() : nullptr) a->AIshoot = on;
    }
}

void Ball::OnTriggerEnter2D(Collider2D* other) { zone(other, true); }

void Ball::OnTriggerExit2D(Collider2D* other) { zone(other, false); }

void Ball::OnTriggerStay2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    // The tag alone is not enough: the object must also be named "Body", so other canShootAI zones
    // do not push the ball.
    if (!g || g->name != "Body" || !g->CompareTag("canShootAI")) return;
    Debug::Log("IN STCUK");
    if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
        // Stopped first, so repeated stay contacts do not add up their speed; the push then goes
        // up and to the right.
        rb->setVelocity({0.0f, 0.0f});
        rb->AddForce({400.0f, 700.0f});
    }
}

PW_REGISTER(Ball) { t.field("player", &Ball::player).field("_AI", &Ball::_AI); }

}  // namespace pw
