#pragma once
// Binds its canvas to the scene's main camera as soon as one is on, asking every 0.1 s until then.
#include "platform/Engine.h"

namespace pw {

class Camera;

class Camera_Catch : public Component {
public:
    Handle<Camera> cam;

    void Start() override;
    // One poll; starts itself again after 0.1 s until a camera is caught.
    Routine camera_chk();
};

}  // namespace pw
