/*
 * Answers questions about a canvas by way of its root, the outermost enabled canvas above it.
 * Render mode, event camera and pixels per unit are read from that root, so a nested canvas's own
 * values for them have no effect. Nothing is cached: each query walks up the parents again.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UISystem.h"

namespace pw {

// The walk goes on to the top instead of stopping at the first match, so the outermost enabled
// canvas wins and disabled ones are passed over. It starts from this canvas without testing it, so
// the result is never null.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

float Canvas::referencePixelsPerUnit() const {
    // Without a scaler on the root, or with a value of zero or less there, the result is 100, so
    // it stays usable as a divisor.
    auto* scaler = rootCanvas()->GetComponent<CanvasScaler>();
    return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100.0f;
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera.get())
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
        case RenderMode::WorldSpace: return root->worldCamera.get() ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() { ui::layout(); }

// The renderer cannot see canvases come and go; its ranks must be redone.
void Canvas::OnEnable() {
    ui::registerCanvas(this);
    invalidateRenderRanks();
}
void Canvas::OnDisable() {
    ui::unregisterCanvas(this);
    invalidateRenderRanks();
}

PW_REGISTER(Canvas) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingLayerID", &Canvas::sortingLayerID);
}

}  // namespace pw
