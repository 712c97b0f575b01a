#pragma once
// The toy train puzzle: three parts dropped on it assemble the train, which puffs smoke and
// can then be tapped.
#include "platform/Engine.h"

namespace pw {

class ParticleSystem;

class patri_col : public Component {
public:
    int count = 0;
    Handle<GameObject> part1, part2, part3;
    Handle<ParticleSystem> smoke;

    void OnTriggerEnter2D(Collider2D* other) override;
    // Button: smoke on or off.
    void playtrain();
    // Called by name after the assembly's smoke.
    void delay();

private:
    void smokeOn(bool on);
};

}  // namespace pw
