/*
 * Tells ball contacts from others and turns them into headers, with two helpers that both heads
 * share. The child's head first consults canhead on the Players component of _player, which that
 * component recomputes in its Update.
 */
#include "places/school_castle/NetHeadPlayer.h"

#include "places/school_castle/Players.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

bool soccerContactIsBall(const Collision2D& c) {
    if (c.collider && c.collider->gameObject()->CompareTag("Ball")) return true;
    return c.gameObject && c.gameObject->CompareTag("Ball");
}

void soccerHeader(const Handle<GameObject>& ball, Vec2 force, const Component& who) {
    Rigidbody2D* rb = ball.get() ? ball->GetComponent<Rigidbody2D>() : nullptr;
    if (!rb) {
        Debug::LogWarning(who.typeName() + " on '" + who.name() + "' has no ball body");
        return;
    }
    // Clearing the old velocity first makes the rebound independent of how the ball arrived: one
    // coming in at {5, -3} leaves just like one at rest.
    rb->setVelocity({0.0f, 0.0f});
    rb->AddForce(force);
}

void NetHeadPlayer::OnCollisionEnter2D(const Collision2D& c) {
    if (!soccerContactIsBall(c)) return;
    Players* p = _player.get() ? _player->GetComponent<Players>() : nullptr;
    if (!p) {
        Debug::LogWarning("NetHeadPlayer on '" + name() + "' has no footballer");
        return;
    }
    if (p->canhead) soccerHeader(Ball, {-400.0f, 400.0f}, *this);
}

PW_REGISTER(NetHeadPlayer) { t.field("Ball", &NetHeadPlayer::Ball).field("_player", &NetHeadPlayer::_player); }

}  // namespace pw
