#pragma once
// Moves its object by an offset and back again, pausing at each end, for as long as it runs;
// also hides the collected gems ("gm1", "gm2", ...) when the scene data asks.
#include "platform/Engine.h"

namespace pw {

class ToAndFro : public Component {
public:
    float xAxis = 0.0f, yAxis = 0.0f;
    float time = 0.0f;

    void Start() override;
    Routine Swing();
    void onGems(int i);
};

}  // namespace pw
