#pragma once
// Endless scale pulses that draw a child's eye to a button or an arrow.
#include "platform/Engine.h"

namespace pw {

class PlayButtonTween : public Component {
public:
    void Start() override;
};

class punchScale : public Component {
public:
    float x = 0.0f, y = 0.0f;  // punch amounts
    float time = 0.0f;
    void Start() override;
};

class ArrowEffect : public Component {
public:
    void Start() override;
};

class ScaleBtnEffect : public Component {
public:
    void Start() override;
};

}  // namespace pw
