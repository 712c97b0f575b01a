#pragma once
// A canvas that follows its scene's main camera; it lives and dies with its scene.
#include "platform/Engine.h"
#include "platform/camera/Camera.h"

namespace pw {

class Dont_Destroy2 : public Component {
public:
    Handle<Camera> cam;

    void Start() override {}
    void Update() override;
};

}  // namespace pw
