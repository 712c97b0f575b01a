#pragma once
// The computer's footballer: it defends the left, runs at a low ball in range, shoots and heads.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;
class Rigidbody2D;

class AI : public Component {
public:
    float rangerdefence = 0.0f;
    Handle<Transform> defence;
    Handle<Transform> check_ground;
    int ground_layer = 0;
    Handle<GameObject> _ball;
    Handle<Rigidbody2D> rb_AI;
    float speed = 0.0f;
    bool AIshoot = false;
    bool canhead = false;
    bool Grounded = false;
    Handle<ParticleSystem> hit;

    void Update() override;
    void FixedUpdate() override;

    // The horizontal velocity the computer runs at for a ball and its own place (dt: the frame time).
    static float runVelocity(Vec2 ballPos, Vec2 own, float defenceX, float range, float runSpeed, float dt);

private:
    void move();
    void shootBall();
};

}  // namespace pw
