#pragma once
// A slot of the train puzzle: an engine or wagon piece that touches it is shown in the slot and
// put at its own fixed place.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class Collider2D;

class TrainColliderController : public Component {
public:
    std::vector<const Sprite*> Engine;
    std::vector<const Sprite*> Boxes;
    std::vector<Vec2> positions;

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace pw
