#pragma once
// Keeps its object inside bounds taken from the screen's upper-right corner, after every other
// per-frame update. The bounds only confine for camera set-ups where that corner comes out negative.
#include "platform/Engine.h"

namespace pw {

class Camera;

class boundaries : public Component {
public:
    Handle<Camera> MainCamera;
    Vec2 screenBounds{};
    float objectWidth = 0.0f;
    float objectHeight = 0.0f;

    void Start() override;
    void LateUpdate() override;

private:
    bool haveBounds_ = false;
};

}  // namespace pw
