/*
 * Each frame with the button held adds one world point to the line renderer found at start, and
 * the release frame may simplify the line. A missing renderer or camera ends the frame early with
 * a warning.
 */
#include "shell/LineDrawer.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

void LineDrawer::Start() { line = GetComponent<LineRenderer>(); }

// One flag serves both messages: once a missing renderer has been reported, a missing camera stays
// silent.
void LineDrawer::warnOnce(const std::string& text) {
    if (warned_) return;
    warned_ = true;
    Log::warning("LineDrawer on '" + name() + "': " + text);
}

void LineDrawer::Update() {
    LineRenderer* l = line.get();
    if (!l) {
        // Without this a missing renderer would fault every frame the finger is down.
        if (Input::GetMouseButton(0)) warnOnce("no line renderer on the object; nothing is drawn");
        return;
    }
    if (Input::GetMouseButton(0)) {
        Camera* cam = Camera::main();
        if (!cam) {
            warnOnce("no main camera, so the pointer cannot be placed; nothing is drawn");
            return;
        }
        const Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
        mousePosition = {w.x, w.y};
        // One point a held frame, moved or not.
        const int n = l->positionCount + 1;
        // The count grows first so that the new index exists: with 4 points, n is 5 and the point
        // goes to index 4.
        l->setPositionCount(n);
        l->SetPosition(n - 1, {mousePosition.x, mousePosition.y, 0.0f});
    }
    if (Input::GetMouseButtonUp(0) && simplifyLine) l->Simplify(simplifyTolerance);
}

PW_REGISTER(LineDrawer) {
    t.field("line", &LineDrawer::line)
        .field("mousePosition", &LineDrawer::mousePosition)
        .field("simplifyLine", &LineDrawer::simplifyLine)
        .field("simplifyTolerance", &LineDrawer::simplifyTolerance);
}

}  // namespace pw
