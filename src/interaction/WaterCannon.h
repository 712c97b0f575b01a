#pragma once
// A water toy that sprays while it is pressed.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;

class WaterCannon : public Component {
public:
    Handle<ParticleSystem> waterParticle;

    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    bool warned_ = false;
};

}  // namespace pw
