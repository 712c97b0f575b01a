/*
 * Polls for an active, enabled camera tagged MainCamera, hands it to the canvas on the same object
 * and then lets the polling chain end.
 */
#include "interaction/Camera_Catch.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

namespace pw {

void Camera_Catch::Start() { StartCoroutine("camera_chk"); }

Routine Camera_Catch::camera_chk() {
    if (cam) co_return;
    GameObject* tagged = GameObject::FindWithTag("MainCamera");
    cam = tagged ? tagged->GetComponent<Camera>() : nullptr;
    if (Camera* c = cam.get(); c && c->isActiveAndEnabled()) {
        if (Canvas* canvas = GetComponent<Canvas>()) canvas->worldCamera = c;
        else Debug::LogWarning("Camera_Catch on '" + name() + "': no canvas to bind the camera to");
        Debug::Log("if in courtinre");
    } else {
        // A camera found but switched off must not stay in cam, or the check at the top would end
        // the polling before it is bound.
        cam = {};
        Debug::Log("in cam null chk");
    }
    co_await WaitForSeconds(0.1f);
    StartCoroutine("camera_chk");
}

PW_REGISTER(Camera_Catch) {
    t.field("cam", &Camera_Catch::cam).routine("camera_chk", &Camera_Catch::camera_chk);
}

}  // namespace pw
