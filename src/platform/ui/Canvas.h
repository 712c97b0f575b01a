#pragma once
// The root of a UI tree. Overlay canvases draw in screen pixels after everything; a camera
// canvas sits in front of its camera so its items (and their colliders) have world positions;
// a world canvas is an ordinary object in the scene.
#include "platform/camera/Camera.h"
#include "platform/core/Component.h"

namespace pw {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas sorts by its own order
    Handle<Camera> worldCamera;     // the camera of a camera canvas (or the event camera of a world one)
    float planeDistance = 100.0f;
    int sortingLayerID = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to pixels, from the canvas scaler at the last layout (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    float referencePixelsPerUnit() const;
    // What the canvas really does now: a camera canvas without a camera acts as an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera its items are seen through for hit tests; null for overlays.
    Camera* eventCamera() const;

    // Lays out every canvas now (anchors, sizes, canvas placement).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

    // ----- engine side -----
    float scaleFactor_ = 1.0f;
};

}  // namespace pw
