#pragma once
// The retained UI tree as one flat list per pass: root canvases placed and laid out, then every
// active object below them in draw order with what it inherits (sorting canvas, group alpha and
// switches, clip rect). Hit tests and drawing both read it. Pointers in it are valid until game
// code runs again (objects are only freed at destroy flushes), so each use rebuilds it.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace pw {

class Graphic;
class RectTransform;

namespace ui {

struct Node {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    Canvas* sorting = nullptr;  // the canvas whose sorting keys this node's graphic uses
    int root = 0;               // index into Frame::roots
    int maskNode = -1;          // nearest ancestor node that clips its children
    Vec2 size{}, pivot{};       // of rt, as laid out in this pass
    bool clipsChildren = false;
    bool hideOwnGraphic = false;  // a mask that does not show its graphic
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // own clip rect (world space, axis-aligned)
    Vec2 clipMin{}, clipMax{};
    bool childClipped = false;  // what its children inherit
    Vec2 childClipMin{}, childClipMax{};
    uint64_t order = 0;
};

struct Root {
    Canvas* canvas = nullptr;
    bool overlay = true;
    Camera* camera = nullptr;  // event camera (null for overlay)
    float planeZ = 0.0f;       // world z of the canvas plane
    float distance = 0.0f;     // from its camera, for ordering between canvases
    size_t first = 0, last = 0;
};

struct Frame {
    std::vector<Node> nodes;
    std::vector<Root> roots;
};

// Places root canvases, lays out every rect under them, and flattens the trees.
Frame& layout();
// Graphics under a screen point, topmost first.
std::vector<RaycastResult> raycast(const Frame& f, Vec2 screen);
void emitDraw(const Frame& f, DrawList& out);

void registerCanvas(Canvas* c);
void unregisterCanvas(Canvas* c);

// The world point under a screen point on the plane of `rt`, seen through the camera of its canvas.
bool screenToWorldOnRect(const RectTransform* rt, Vec2 screen, Vec3& world, Camera** camOut = nullptr);
// The same point in the rect's local units.
bool screenToLocalOnRect(const RectTransform* rt, Vec2 screen, Vec2& local);

}  // namespace ui
}  // namespace pw
