#pragma once
// An ice ball that jumps away at random when tapped. The engine has no 3D body, so the force
// goes to the ball's 2D body for one physics step (dv = F/m * dt), as a force would.
#include "platform/Engine.h"

namespace pw {

class Rigidbody2D;

class IceBallForce : public Component {
public:
    float x = 0.0f;
    float y = 0.0f;

    // Working state, taken at Start.
    Handle<Rigidbody2D> rb;

    void Start() override;
    void OnMouseDown() override;
};

}  // namespace pw
