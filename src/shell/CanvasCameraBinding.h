#pragma once
// Points a component's canvas at the scene's main camera. A scene without one only costs a
// log line (the frame goes on).
#include <string>

#include "platform/Engine.h"
#include "platform/camera/Camera.h"

namespace pw {

void bindCanvasToMainCamera(Component* owner, Handle<Camera>& cam, const std::string& who);

}  // namespace pw
