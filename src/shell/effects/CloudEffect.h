#pragma once
// A cloud that crosses from its start to its target, jumps back and crosses again; the scene
// data starts it with moveLeft().
#include "platform/Engine.h"

namespace pw {

class CloudEffect : public Component {
public:
    float finalx = 0.0f, finaly = 0.0f;      // world target
    float initialx = 0.0f, initialy = 0.0f;  // world start
    float time = 0.0f;

    void moveLeft();

private:
    Routine Return();
};

}  // namespace pw
