/*
 * Looks the main camera up afresh on each call and stores it in the caller's handle and in the
 * canvas on the same object, so callers repeat it every frame to follow a camera change.
 */
#include "shell/CanvasCameraBinding.h"

#include <stdexcept>

#include "platform/ui/Canvas.h"

namespace pw {

void bindCanvasToMainCamera(Component* owner, Handle<Camera>& cam, const std::string& who) {
    try {
        // Assigned before the check, so without a main camera the caller's handle ends up empty
        // instead of keeping the old one.
        cam = Camera::main();
        if (!cam) throw NullRef("no main camera");
        Canvas* canvas = owner->GetComponent<Canvas>();
        if (!canvas) throw NullRef("no canvas");
        canvas->worldCamera = cam;
    } catch (const std::exception& e) {
        Debug::LogError(who + ": " + e.what());
    }
}

}  // namespace pw
