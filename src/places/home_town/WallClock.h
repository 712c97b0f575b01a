#pragma once
// The wall clock: a tap sets its hands turning with the tick and the bell, the next tap stops it.
// It lives in its own namespace: pw::WallClock is the engine's time source.
#include "platform/Engine.h"

namespace pw {
class Animation;
}

namespace pw::town {

class WallClock : public Component {
public:
    Handle<GameObject> Mint;
    Handle<GameObject> Hour;
    bool isStart = false;
    Handle<Animation> bell;

    void Update() override;
    void StartClock();
};

}  // namespace pw::town
