#pragma once
// The computer's head: it always bounces the ball towards the child's goal.
#include "platform/Engine.h"

namespace pw {

class NetHeadAI : public Component {
public:
    Handle<GameObject> Ball;

    void OnCollisionEnter2D(const Collision2D& c) override;
};

}  // namespace pw
