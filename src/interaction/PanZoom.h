#pragma once
// Zooms the main orthographic camera with a two-finger pinch or the mouse wheel, within fixed
// limits. It remembers where the last press landed but does not pan.
#include <string>

#include "platform/Engine.h"

namespace pw {

class PanZoom : public Component {
public:
    Vec3 touchStart{};
    float zoomOutMin = 1.0f;
    float zoomOutMax = 8.0f;

    void Update() override;
    // size := clamp(size - increment, zoomOutMin, zoomOutMax)
    void zoom(float increment);

private:
    bool warned_ = false;
};

}  // namespace pw
