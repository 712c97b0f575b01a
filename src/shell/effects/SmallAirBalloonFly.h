#pragma once
// A little balloon that rises to the top of its band and sinks to the bottom again, drifting
// to a new random x on every leg and taking 3 to 5 s for each.
#include "platform/Engine.h"

namespace pw {

class SmallAirBalloonFly : public Component {
public:
    float x_lower = 0.0f, x_max = 0.0f;  // local x range
    float y_lower = 0.0f, y_max = 0.0f;  // local bottom and top
    bool showPosition = false;

    void Start() override;
    void Update() override;

private:
    void rise();
    void sink();
    // One leg to (a random x, y) over 3 to 5 s, then `next`.
    void leg(float y, void (SmallAirBalloonFly::*next)());
};

}  // namespace pw
