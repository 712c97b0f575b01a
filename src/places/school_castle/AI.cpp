/*
 * Steers the computer's footballer. Each frame Update sets its running speed from the ball's place
 * and the defence line, shoots while AIshoot is set, and jumps when canhead and Grounded are both
 * true. Ball sets AIshoot and canhead from its trigger contacts, while FixedUpdate refreshes
 * Grounded.
 */
#include "places/school_castle/AI.h"

#include <cmath>

#include "places/school_castle/Players.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw {

// A speed factor times the frame time, not a distance per frame: the run depends on the frame rate.
float AI::runVelocity(Vec2 ballPos, Vec2 own, float defenceX, float range, float runSpeed, float dt) {
    // A ball below -0.5 counts as low, and only a low one is chased to the right.
    const bool low = ballPos.y < -0.5f;
    // With own x 1, range 5, runSpeed 200 and dt 0.02, a ball at x 3 and y -1 gives 4; at y 2 it
    // gives -4, or 0 if the player is already at the defence line.
    if (std::fabs(ballPos.x - own.x) < range) {
        if (ballPos.x > own.x && low) return dt * runSpeed;
        if (!low && own.x <= defenceX) return 0.0f;
        return -dt * runSpeed;
    }
    // Out of range the ball is ignored: the player runs left until it reaches the defence line,
    // then stands.
    return own.x > defenceX ? -dt * runSpeed : 0.0f;
}

void AI::move() {
    Rigidbody2D* rb = rb_AI.get();
    GameObject* b = _ball.get();
    Transform* line = defence.get();
    if (!rb || !b || !line) {
        Debug::LogWarning("AI on '" + name() + "' lacks its body, ball or defence line");
        return;
    }
    const float vx = runVelocity(b->transform()->position().xy(), transform()->position().xy(),
                                 line->position().x, rangerdefence, speed, Time::deltaTime());
    // Only the horizontal part is replaced, so jumps and falls carry on.
    rb->setVelocity({vx, rb->velocity().y});
}

void AI::shootBall() {
    Rigidbody2D* b = _ball.get() ? _ball->GetComponent<Rigidbody2D>() : nullptr;
    if (!b) {
        Debug::LogWarning("AI on '" + name() + "' has no ball body");
        return;
    }
    // Clearing the old speed first makes the push act the same however fast the ball came in.
    b->setVelocity({0.0f, 0.0f});
    b->AddForce({200.0f, 130.0f});
    playSoccerHit(hit, *this);
}

void AI::Update() {
    move();
    // Every frame the ball stays in the zone: stopped and pushed again.
    if (AIshoot) shootBall();
    // Needs ground contact, so the upward speed of 12 is not given again in mid-air; the
    // horizontal speed from move is kept.
    if (canhead && Grounded)
        if (Rigidbody2D* rb = rb_AI.get()) rb->setVelocity({rb->velocity().x, 12.0f});
}

void AI::FixedUpdate() { Grounded = soccerGroundUnder(check_ground, ground_layer, *this); }

PW_REGISTER(AI) {
    t.field("rangerdefence", &AI::rangerdefence)
        .field("defence", &AI::defence)
        .field("check_ground", &AI::check_ground)
        .field("ground_layer", &AI::ground_layer)
        .field("_ball", &AI::_ball)
        .field("rb_AI", &AI::rb_AI)
        .field("speed", &AI::speed)
        .field("AIshoot", &AI::AIshoot)
        .field("canhead", &AI::canhead)
        .field("Grounded", &AI::Grounded)
        .field("hit", &AI::hit);
}

}  // namespace pw
