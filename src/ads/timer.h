#pragma once
// The stopwatch of the room-change ad pacing; its state is static so it runs across scenes,
// and it moves only in frames in which a timer component exists.
#include "platform/Engine.h"

namespace pw {

class timer : public Component {
public:
    static float targetTime;
    static bool chk;
    static bool reset;

    void Update() override;
    void resettimer();
};

}  // namespace pw
