/*
 * Start turns the screen's upper-right corner into world units and takes the object's size from
 * its image; LateUpdate then clamps the position with both. The bounds are measured once, so a
 * later camera or screen change does not move them.
 */
#include "interaction/boundaries.h"

#include "platform/camera/Camera.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"

namespace pw {

void boundaries::Start() {
    Camera* cam = MainCamera.get();
    if (!cam) {
        Debug::LogWarning("boundaries on '" + name() + "': MainCamera is not set; the object is left unconfined");
        return;
    }
    const Vec3 corner = cam->ScreenToWorldPoint(
        {float(Screen::width()), float(Screen::height()), cam->transform()->position().z});
    screenBounds = {corner.x, corner.y};
    if (Image* image = GetComponent<Image>()) {
        objectWidth = image->flexibleWidth();
        objectHeight = image->flexibleHeight();
    } else {
        Debug::LogWarning("boundaries on '" + name() + "': no image to size the object by");
    }
    // Set even without an image, in which case objectWidth and objectHeight keep the values they
    // had. Without a camera it stays false and LateUpdate does nothing.
    haveBounds_ = true;
}

void boundaries::LateUpdate() {
    if (!haveBounds_) return;
    Vec3 p = transform()->position();
    // Clamp tests the lower bound first, so crossed bounds give one of the two.
    p.x = Mathf::Clamp(p.x, screenBounds.x + objectWidth, -screenBounds.x - objectWidth);
    // With screenBounds.y at -3 and objectHeight at 1, y is held between -2 and 2.
    p.y = Mathf::Clamp(p.y, screenBounds.y + objectHeight, -screenBounds.y - objectHeight);
    transform()->setPosition(p);
}

PW_REGISTER(boundaries) {
    t.field("MainCamera", &boundaries::MainCamera)
        .field("screenBounds", &boundaries::screenBounds)
        .field("objectWidth", &boundaries::objectWidth)
        .field("objectHeight", &boundaries::objectHeight);
}

}  // namespace pw
