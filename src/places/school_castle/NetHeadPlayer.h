#pragma once
// The child's footballer's head: a header bounces the ball only while the footballer is in the air.
#include "platform/Engine.h"

namespace pw {

class NetHeadPlayer : public Component {
public:
    Handle<GameObject> Ball;
    Handle<GameObject> _player;

    void OnCollisionEnter2D(const Collision2D& c) override;
};

// Whether a solid contact is with the ball (tagged "Ball" on its collider or its body).
bool soccerContactIsBall(const Collision2D& c);
// Stops the ball and pushes it off a head.
void soccerHeader(const Handle<GameObject>& ball, Vec2 force, const Component& who);

}  // namespace pw
