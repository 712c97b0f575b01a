#pragma once
// The cabinet's left side: whatever falls against it is caught inside, drawn in front of the shelves.
#include "platform/Engine.h"

namespace pw {

class CabinetLeftCollider : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override;
};

}  // namespace pw
