#pragma once
// The balloon toy: a tap sends it up out of sight, and it comes back to where it started 5 s later.
#include "platform/Engine.h"

namespace pw {

class flyup : public Component {
public:
    Handle<GameObject> balon;
    Vec2 startpos;

    void Start() override;

    // The balloon's button.
    void click1();
    // Called by name 5 s after each flight.
    void reset();
};

}  // namespace pw
