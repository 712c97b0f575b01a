/*
 * Maps screen points onto a rect's plane and world points back to the screen. The calls build on
 * each other: the containment test needs the local point, which needs the world point, and a false
 * result passes up the chain.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInternal.h"

namespace pw {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                             const Camera* cam, Vec3& world) {
    if (!rect || !ui::finite(screen)) return false;
    float planeZ = rect->position().z;
    if (!cam) {
        world = {screen.x, screen.y, planeZ};
        return true;
    }
    // Canvases face the camera, so the rect's plane is z = const in front of it.
    float d = planeZ - cam->transform()->position().z;
    // The depth is measured from the camera: a camera at z -10 and a rect at z 0 give 10. Setting
    // z again afterwards keeps the point exactly on the plane.
    world = cam->ScreenToWorldPoint({screen.x, screen.y, d});
    world.z = planeZ;
    return ui::finite(world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                             const Camera* cam, Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    const Affine2& m = rect->localToWorld();
    // A zero determinant, as from a scale of 0 on one axis, means the matrix has no inverse.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // flattened to nothing
    local = m.inverse().apply(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    return rect->rect().contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    if (!cam) return world.xy();
    return cam->WorldToScreenPoint(world).xy();
}

}  // namespace pw
