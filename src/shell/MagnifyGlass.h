#pragma once
// A square magnified view that follows the pointer: a second camera shows the area around the
// pointer five times larger in a viewport centred on it, framed by four black lines (orthographic
// main camera only). The borders are built around the screen centre's world position, so they
// frame the glass when the main camera looks at the origin.
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/render/LineRenderer.h"

namespace pw {

class MagnifyGlass : public Component {
public:
    MagnifyGlass();

    Handle<Camera> magnifyCamera;
    Handle<GameObject> magnifyBorders;
    Handle<LineRenderer> LeftBorder, RightBorder, TopBorder, BottomBorder;
    float MGOX = 0.0f, MG0Y = 0.0f;  // lower-left corner of the centred glass, screen pixels
    float MGWidth = 0.0f, MGHeight = 0.0f;
    Vec3 mousePos{};

    void Start() override;
    void Update() override;

    void createMagnifyGlass();
    void createBordersForMagniyGlass();
    Vec3 getWorldPosition(Vec3 screenPos);
    Handle<LineRenderer> getLine();
    void setLine(LineRenderer* line);

private:
    void setPixelRect(float x, float y, float w, float h);
    bool warnedNoCamera_ = false;
};

}  // namespace pw
