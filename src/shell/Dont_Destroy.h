#pragma once
// An overlay canvas kept for the run: it follows each scene's main camera, hides its three
// children on the start and menu scenes, and plays the scene's "particles" on request.
#include "platform/Engine.h"
#include "platform/camera/Camera.h"

namespace pw {

class Dont_Destroy : public Component {
public:
    Handle<Camera> cam;
    Handle<GameObject> particles;  // the last object named "particles" seen

    void Start() override;
    void Update() override;
    void play();
    void w8();

private:
    bool warnedCanvas_ = false, warnedChildren_ = false;
};

}  // namespace pw
