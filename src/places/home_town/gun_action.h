#pragma once
// The toy gun: bodies tagged "chiri" that hit it are pushed away to the left.
#include "platform/Engine.h"

namespace pw {

class gun_action : public Component {
public:
    float speed = 0.0f;

    void OnCollisionEnter2D(const Collision2D& c) override;
    // Bound to the gun's button; the gun does nothing on a press.
    void gun_click();
};

}  // namespace pw
