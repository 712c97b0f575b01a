/*
 * Start creates a second camera with a narrower view than the main one and, for an orthographic
 * main camera, a parent object holding four border lines. Update then moves the viewport, the
 * camera and the borders to the pointer. Screen positions become world positions in
 * getWorldPosition, which follows the main camera's projection.
 */
#include "shell/MagnifyGlass.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace pw {

// The size is fixed here, once: a later change of the screen size leaves the glass as it is.
MagnifyGlass::MagnifyGlass() : MGWidth(float(Screen::width()) / 5.0f), MGHeight(float(Screen::width()) / 5.0f) {}

void MagnifyGlass::Start() { createMagnifyGlass(); }

void MagnifyGlass::createMagnifyGlass() {
    Camera* main = Camera::main();
    if (!main) {
        Log::error("MagnifyGlass on '" + name() + "': no main camera; no glass");
        return;
    }
    GameObject* go = GameObject::Create("MagnifyCamera");
    Camera* cam = go->AddComponent<Camera>();
    // Stored before the viewport is set, because setPixelRect works through this handle and does
    // nothing while it is empty.
    magnifyCamera = cam;
    // Centres the square: on a 1000 by 600 screen the side is 200, so the lower-left corner is
    // (400, 200). The borders are built from these two values, so they must be set first.
    MGOX = float(Screen::width()) * 0.5f - MGWidth * 0.5f;
    MG0Y = float(Screen::height()) * 0.5f - MGHeight * 0.5f;
    setPixelRect(MGOX, MG0Y, MGWidth, MGHeight);
    go->transform()->setPosition({0, 0, 0});
    if (main->orthographic) {
        cam->orthographic = true;
        // A main size of 5 gives a size of 1 here, so the glass covers a fifth of the main view's
        // height.
        cam->orthographicSize = main->orthographicSize / 5.0f;
        createBordersForMagniyGlass();
    } else {
        cam->orthographic = false;
        cam->fieldOfView = main->fieldOfView / 10.0f;
    }
}

void MagnifyGlass::createBordersForMagniyGlass() {
    GameObject* borders = GameObject::Create("magnifyBorders");
    magnifyBorders = borders;
    const float side = MGWidth;
    // Turns a screen corner into a world point, moved by dy world units. The z is replaced because
    // getWorldPosition returns the camera's own depth, where a line would not be seen.
    auto at = [this](float x, float y, float dy) {
        Vec3 p = getWorldPosition({x, y, 0});
        p.y += dy;
        p.z = -1.0f;
        return p;
    };
    const float x0 = MGOX, y0 = MG0Y, x1 = MGOX + side, y1 = MG0Y + side;
    auto make = [&](Handle<LineRenderer>& slot, Vec3 a, Vec3 b) {
        slot = getLine();
        LineRenderer* line = slot.get();
        // Indices 0 and 1 exist already, since getLine returns a line with two positions.
        line->SetPosition(0, a);
        line->SetPosition(1, b);
        line->transform()->SetParent(borders->transform());
    };
    // The vertical sides reach 0.1 past each end so the corners close.
    make(LeftBorder, at(x0, y0, -0.1f), at(x0, y1, 0.1f));
    make(TopBorder, at(x0, y1, 0), at(x1, y1, 0));
    make(RightBorder, at(x1, y1, 0.1f), at(x1, y0, -0.1f));
    make(BottomBorder, at(x1, y0, 0), at(x0, y0, 0));
}

Vec3 MagnifyGlass::getWorldPosition(Vec3 screenPos) {
    Camera* main = Camera::main();
    if (!main) {
        if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            Log::warning("MagnifyGlass on '" + name() + "': no main camera to place the glass with");
        }
        return screenPos;
    }
    const float camZ = main->transform()->position().z;
    if (main->orthographic) {
        Vec3 p = main->ScreenToWorldPoint(screenPos);
        // Keeping the main camera's depth lets the glass camera look at the scene from the same
        // plane.
        p.z = camZ;
        return p;
    }
    // The z passed in counts as a distance from the camera. A camera at z -10 gives a negative
    // distance, so x and y come out mirrored; negating them turns them back for a camera at x 0
    // and y 0.
    Vec3 p = main->ScreenToWorldPoint({screenPos.x, screenPos.y, camZ});
    return {-p.x, -p.y, p.z};
}

Handle<LineRenderer> MagnifyGlass::getLine() {
    GameObject* go = GameObject::Create("Line");
    LineRenderer* line = go->AddComponent<LineRenderer>();
    setLine(line);
    return line;
}

void MagnifyGlass::setLine(LineRenderer* line) {
    if (!line) return;
    line->material = Material("Diffuse");
    line->setPositionCount(2);
    line->setWidth(0.2f);
    line->setColor(Color::black());
    // The points are relative to the line's own transform, so moving the parent in Update carries
    // all four lines along. World-space points would stay where they were built.
    line->useWorldSpace = false;
}

void MagnifyGlass::Update() {
    Camera* cam = magnifyCamera.get();
    // There is nothing to move until createMagnifyGlass has succeeded.
    if (!cam) return;
    const Vec3 pointer = Input::mousePosition();
    setPixelRect(pointer.x - MGWidth * 0.5f, pointer.y - MGHeight * 0.5f, MGWidth, MGHeight);
    mousePos = getWorldPosition(pointer);
    cam->transform()->setPosition(mousePos);
    // Cleared only after the camera has taken its position with the depth. The borders need z 0 so
    // that their points at -1 stay at -1 in the world.
    mousePos.z = 0;
    if (GameObject* b = magnifyBorders.get()) b->transform()->setPosition(mousePos);
}

// The camera keeps its viewport as a part of the screen.
void MagnifyGlass::setPixelRect(float x, float y, float w, float h) {
    const float sw = float(Screen::width()), sh = float(Screen::height());
    // On a 1000 by 600 screen a 200-pixel square at (400, 200) becomes x 0.4, y 0.333, width 0.2
    // and height 0.333.
    if (Camera* cam = magnifyCamera.get()) cam->rect = {x / sw, y / sh, w / sw, h / sh};
}

PW_REGISTER(MagnifyGlass) {
    t.field("magnifyCamera", &MagnifyGlass::magnifyCamera)
        .field("magnifyBorders", &MagnifyGlass::magnifyBorders)
        .field("LeftBorder", &MagnifyGlass::LeftBorder)
        .field("RightBorder", &MagnifyGlass::RightBorder)
        .field("TopBorder", &MagnifyGlass::TopBorder)
        .field("BottomBorder", &MagnifyGlass::BottomBorder)
        .field("MGOX", &MagnifyGlass::MGOX)
        .field("MG0Y", &MagnifyGlass::MG0Y)
        .field("MGWidth", &MagnifyGlass::MGWidth)
        .field("MGHeight", &MagnifyGlass::MGHeight)
        .field("mousePos", &MagnifyGlass::mousePos)
        .method("createMagnifyGlass", &MagnifyGlass::createMagnifyGlass)
        .method("createBordersForMagniyGlass", &MagnifyGlass::createBordersForMagniyGlass);
}

}  // namespace pw
