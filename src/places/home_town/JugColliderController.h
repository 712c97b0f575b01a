#pragma once
// The café's jug: fruit dropped on it leaves the finger and sits inside until the juicer stops.
#include "platform/Engine.h"

namespace pw {

class Collider2D;

class JugColliderController : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
