#pragma once
// A plant or tree that shakes when tapped, with its particles and rustle; a fruit tree then
// stands emptied for 4 s, its button off meanwhile.
#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace pw {

class plant_shake : public Component {
public:
    const Sprite* empty_plant = nullptr;
    const Sprite* full_plant = nullptr;

    void plantshaking();
    void refill();
    void plant_ach();
};

}  // namespace pw
