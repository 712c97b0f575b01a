#pragma once
// Screen points and rects. `cam` is the canvas's event camera; pass null for overlay canvases,
// whose world units are screen pixels.
#include "platform/core/Math.h"

namespace pw {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The point on the rect's plane under the screen point, in the rect's local units.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                   Vec2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* cam,
                                                   Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* cam = nullptr);
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
};

}  // namespace pw
