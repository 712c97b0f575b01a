#pragma once
// A basket: a ball dropping through it is caught with a burst and a sound.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;

class basketball_col : public Component {
public:
    Handle<ParticleSystem> prtcl;

    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool warned_ = false;
};

}  // namespace pw
