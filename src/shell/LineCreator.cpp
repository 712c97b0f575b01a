/*
 * Samples the pointer on the frame button 0 goes down and keeps its world x and y. Without a main
 * camera the previous value stays.
 */
#include "shell/LineCreator.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

void LineCreator::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    mousePosition = {w.x, w.y};
}

PW_REGISTER(LineCreator) {
    t.field("line", &LineCreator::line).field("mousePosition", &LineCreator::mousePosition);
}

}  // namespace pw
