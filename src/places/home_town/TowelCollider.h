#pragma once
// The towel stand: the towel dragged onto it hangs there again.
#include "platform/Engine.h"

namespace pw {

class TowelCollider : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
