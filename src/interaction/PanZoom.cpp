/*
 * Turns pinch and wheel input into changes of the main camera's orthographic size. Update reads
 * the input each frame and passes an increment to zoom, which subtracts it, so a positive one
 * brings the view closer.
 */
#include "interaction/PanZoom.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

void PanZoom::Update() {
    if (Input::GetMouseButtonDown(0))
        if (Camera* cam = Camera::main()) touchStart = cam->ScreenToWorldPoint(Input::mousePosition());

    if (Input::touchCount() == 2) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        // Taking off the deltas gives the previous finger positions. Fingers going from 200 to 250
        // pixels apart give 0.5, so a size of 5 becomes 4.5.
        const float before = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Vec2::Distance(a.position, b.position);
        zoom((now - before) * 0.01f);
    }
    // This runs with a zero increment too, so the size is pulled within the limits on every frame.
    zoom(Input::GetAxis("Mouse ScrollWheel"));
}

void PanZoom::zoom(float increment) {
    Camera* cam = Camera::main();
    if (!cam) {
        // No camera tagged "MainCamera" is on: nothing to zoom, and the game goes on.
        if (!warned_) Debug::LogWarning("PanZoom on '" + name() + "': no main camera to zoom");
        // zoom runs every frame, so the flag keeps the warning from filling the log.
        warned_ = true;
        return;
    }
    cam->orthographicSize = Mathf::Clamp(cam->orthographicSize - increment, zoomOutMin, zoomOutMax);
}

PW_REGISTER(PanZoom) {
    t.field("touchStart", &PanZoom::touchStart)
        .field("zoomOutMin", &PanZoom::zoomOutMin)
        .field("zoomOutMax", &PanZoom::zoomOutMax)
        .method("zoom", &PanZoom::zoom);
}

}  // namespace pw
