#pragma once
// The child's footballer, steered by the on-screen move, jump and shoot buttons.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;
class Rigidbody2D;

class Players : public Component {
public:
    Handle<Rigidbody2D> rbplayer;
    Handle<GameObject> ball;
    float speed = 0.0f;
    float horizonaxis = 0.0f;
    bool canshoot = false;
    bool grounded = false;
    bool canhead = false;
    Handle<Transform> check_ground;
    int ground_Layer = 0;
    Handle<ParticleSystem> hit;

    void Update() override;
    void FixedUpdate() override;

    void Move(float value);
    void stopmove();
    void shoot();
    void jump();
};

// The kick effect of both footballers: the particles and the sound on their object.
void playSoccerHit(const Handle<ParticleSystem>& hit, const Component& who);
// A footballer's ground test: a 0.2 circle under its feet against the ground layers.
bool soccerGroundUnder(const Handle<Transform>& check, int layers, const Component& who);

}  // namespace pw
