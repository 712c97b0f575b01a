#pragma once
// The stopwatch of the room-change ad pacing; its state is static so it runs across scenes,
// and it moves only in frames in which a timer component exists.
#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class timer : public Component {
public:
    static RunStatic<float> targetTime;
    static RunStatic<bool> chk;
    static RunStatic<bool> reset;

    void Update() override;
    void resettimer();
};

}  // namespace pw
