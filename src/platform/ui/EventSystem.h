#pragma once
// UI pointer events: what a pointer is doing (PointerEventData), the handler interfaces game
// components implement, and the event system that turns each frame's pointers into events.
//
// A component receives an event by deriving from the interface, e.g.
//   struct Pad : Component, IPointerDownHandler { void OnPointerDown(const PointerEventData& e) override; };
// Events go to every active and enabled component on the target object that implements it.
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace pw {

class Camera;
class Canvas;
class Graphic;

struct PointerEventData {
    int pointerId = -1;  // finger id, -1 for the mouse
    int button = 0;
    Vec2 position{};       // pixels, bottom-left origin
    Vec2 delta{};          // moved this frame
    Vec2 pressPosition{};  // where the current press began
    Vec2 scrollDelta{};
    Handle<GameObject> pointerCurrentRaycast;  // the UI object under the pointer this frame
    Handle<GameObject> pointerPressRaycast;    // the one under it when the press began
    Handle<GameObject> pointerEnter;           // the object the pointer is over (hover)
    Handle<GameObject> pointerPress;           // the object that took the press
    Handle<GameObject> rawPointerPress;        // the object under the pointer at the press
    Handle<GameObject> pointerClick;           // the click handler found at the press
    Handle<GameObject> pointerDrag;            // the object that takes drag events
    Handle<GameObject> lastPress;
    Handle<Camera> pressEventCamera;  // null for overlay canvases
    Handle<Camera> enterEventCamera;
    std::vector<Handle<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a potential-drag handler (a slider) may switch it off
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last press
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Sent when a press lands on a drag handler, before any movement; may switch the threshold off.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

// One graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    Camera* camera = nullptr;  // the canvas's event camera; null for overlay
    Vec3 worldPosition{};
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint64_t depth = 0;  // draw position inside the canvas tree
};

class EventSystem {
public:
    static EventSystem& get();
    static EventSystem* current() { return &get(); }

    // Pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 10;

    // Every raycast-target graphic under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPosition);
    // Whether the pointer (-1 the mouse, or a finger id) is over a UI object this frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state, or null when the pointer is not known.
    const PointerEventData* pointerData(int pointerId) const;

    // ----- engine side -----
    void process();  // one frame of pointers (Hook::UIEvents)
    void reset();

private:
    EventSystem() = default;
    void processPointer(int id, Vec2 position, Vec2 delta, bool pressed, bool released, Vec2 scroll);
    void processPress(PointerEventData& d, GameObject* over, Camera* cam);
    void processRelease(PointerEventData& d, GameObject* over, bool touch);
    void processDrag(PointerEventData& d);
    void handleEnterExit(PointerEventData& d, GameObject* newEnter);
    std::map<int, PointerEventData> pointers_;
};

}  // namespace pw
