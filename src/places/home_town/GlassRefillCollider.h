#pragma once
// The spot under a juice nozzle: remembers the cup or glass standing in it.
#include "platform/Engine.h"

namespace pw {

class GlassRefillCollider : public Component {
public:
    bool canRefill = false;
    Handle<GameObject> tempGlass;  // empty when none, or once that glass is gone

    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace pw
