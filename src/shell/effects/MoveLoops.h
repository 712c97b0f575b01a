#pragma once
// Endless moves: a bouncing prop, a drifting cloud, arrows that nudge towards what to tap.
#include "platform/Engine.h"

namespace pw {

class Bouncy : public Component {
public:
    float jump = 0.0f;         // how far above its place it starts
    float jumpingtime = 0.0f;  // seconds for one fall
    void Start() override;
};

class CloudMovement : public Component {
public:
    void Start() override;
};

class DownArrowEffect : public Component {
public:
    void Start() override;
};

class LeftArrowEffect : public Component {
public:
    void Start() override;
};

class IndicatorEffect : public Component {
public:
    float xAxis = 0.0f, yAxis = 0.0f;  // offset of the far end
    float time = 0.0f;
    void Start() override;

private:
    Routine Begin();
};

}  // namespace pw
