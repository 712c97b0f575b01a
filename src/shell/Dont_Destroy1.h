#pragma once
// An overlay canvas kept for the run that follows each scene's main camera.
#include "platform/Engine.h"
#include "platform/camera/Camera.h"

namespace pw {

class Dont_Destroy1 : public Component {
public:
    Handle<Camera> cam;

    void Start() override;
    void Update() override;
};

}  // namespace pw
