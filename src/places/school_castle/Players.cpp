/*
 * Drives the footballer's body from state that the buttons set. Move and stopmove only store
 * horizonaxis; FixedUpdate turns it into horizontal velocity and then refreshes grounded, from
 * which Update derives canhead, the flag NetHeadPlayer reads before a header. shoot and jump act
 * at once, gated by canshoot and grounded.
 */
#include "places/school_castle/Players.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

namespace {
Rigidbody2D* bodyOf(const Handle<GameObject>& g) { return g.get() ? g->GetComponent<Rigidbody2D>() : nullptr; }
}  // namespace

void playSoccerHit(const Handle<ParticleSystem>& hit, const Component& who) {
    ParticleSystem* p = hit.get();
    if (!p) {
        Debug::LogWarning(who.typeName() + " on '" + who.name() + "' has no hit effect");
        return;
    }
    p->Play();
    if (AudioSource* a = p->GetComponent<AudioSource>()) a->Play();
}

bool soccerGroundUnder(const Handle<Transform>& check, int layers, const Component& who) {
    Transform* t = check.get();
    if (!t) {
        Debug::LogWarning(who.typeName() + " on '" + who.name() + "' has no check_ground");
        return false;
    }
    // A ground collider whose nearest edge is 0.15 from the check point counts as ground, one 0.25
    // away does not.
    return Physics2D::OverlapCircle(t->position().xy(), 0.2f, layers) != nullptr;
}

void Players::Update() { canhead = !grounded; }

void Players::FixedUpdate() {
    // Keeping the body's own y velocity lets jumps and falls continue while x is overwritten at
    // every physics step.
    if (Rigidbody2D* rb = rbplayer.get()) rb->setVelocity({Time::deltaTime() * speed * horizonaxis, rb->velocity().y});
    grounded = soccerGroundUnder(check_ground, ground_Layer, *this);
}

void Players::Move(float value) { horizonaxis = value; }

void Players::stopmove() { horizonaxis = 0.0f; }

void Players::shoot() {
    if (!canshoot) return;
    // Added on top of whatever the ball carries: the kick does not stop it first.
    if (Rigidbody2D* b = bodyOf(ball)) b->AddForce({-400.0f, 400.0f});
    else Debug::LogWarning("Players on '" + name() + "' has no ball body");
    // The effect plays even when the ball or its body is missing.
    playSoccerHit(hit, *this);
}

void Players::jump() {
    if (!grounded) return;
    // grounded still holds the last physics step's answer here, so canhead is raised by hand; the
    // next Update works it out again from grounded.
    canhead = true;
    if (Rigidbody2D* rb = rbplayer.get()) rb->setVelocity({rb->velocity().x, 15.0f});
}

PW_REGISTER(Players) {
    t.field("rbplayer", &Players::rbplayer)
        .field("ball", &Players::ball)
        .field("speed", &Players::speed)
        .field("horizonaxis", &Players::horizonaxis)
        .field("canshoot", &Players::canshoot)
        .field("grounded", &Players::grounded)
        .field("canhead", &Players::canhead)
        .field("check_ground", &Players::check_ground)
        .field("ground_Layer", &Players::ground_Layer)
        .field("hit", &Players::hit)
        .method("Move", &Players::Move)
        .method("stopmove", &Players::stopmove)
        .method("shoot", &Players::shoot)
        .method("jump", &Players::jump);
}

}  // namespace pw
