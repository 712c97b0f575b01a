#pragma once
// Makes a character blink: the eyelid overlay it sits on is hidden and shown again at random
// intervals of up to 1 s, by delayed calls that keep running while the overlay is hidden.
#include "platform/Engine.h"

namespace pw {

class BlinkEffect : public Component {
public:
    float time = 0.5f;
    static Handle<BlinkEffect> instance;

    // Also run directly on a character copy's eyes.
    void OnEnable() override;
    void Start() override;
    void onblink();
    void offblink();
};

}  // namespace pw
