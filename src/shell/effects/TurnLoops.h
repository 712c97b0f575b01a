#pragma once
// Endless turns: wheels and windmills that spin, signs and buttons that wobble.
#include "platform/Engine.h"

namespace pw {

// How a Rotation goes on once it reaches its angle.
enum class RotationLoop { none = 0, loop = 1, pingPong = 2 };

class Rotation : public Component {
public:
    float value_time = 0.0f;    // degrees per second
    float value_rotate = 0.0f;  // target angle about z
    RotationLoop sample = RotationLoop::none;
    void Start() override;
};

class RotationAnim : public Component {
public:
    void Start() override;
};

class wavy : public Component {
public:
    float value = 0.0f;  // target angle about z
    float time = 0.0f;
    void Start() override;
};

class ButtonEffect : public Component {
public:
    void Start() override;
};

}  // namespace pw
