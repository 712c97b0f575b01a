#pragma once
// The ball's trigger: it tells each footballer when it may kick or head, and frees a ball stuck
// on the computer's body.
#include "platform/Engine.h"

namespace pw {

class Ball : public Component {
public:
    Handle<GameObject> player;
    Handle<GameObject> _AI;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void zone(Collider2D* other, bool on);
};

}  // namespace pw
