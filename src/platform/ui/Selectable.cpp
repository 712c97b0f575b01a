/*
 * Works out whether a control may be used and which tint its graphic should get. The pointer
 * handlers only set two flags, and stateTint derives the colour from them at each call, so no
 * change has to be pushed to the graphic. OnEnable links the graphic to this object through
 * tintedBy; OnDisable clears the flags and that link.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace pw {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (Component* c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            // The walk ends only after the rest of this object's components are checked, so
            // another group beside this one can still refuse.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

Color Selectable::stateTint() const {
    if (!IsInteractable()) return disabledColor;
    // Sliding off while held shows the normal tint, and sliding back in shows the pressed one
    // again.
    if (pointerDown_ && pointerInside_) return pressedColor;
    if (pointerInside_) return highlightedColor;
    return normalColor;
}

Graphic* Selectable::resolvedTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(const PointerEventData& e) {
    // Not gated by IsInteractable, so a control switched off during a press still lets go.
    if (e.button == 0) pointerDown_ = false;
}
void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

void Selectable::OnEnable() {
    if (Graphic* g = resolvedTarget()) g->tintedBy = this;
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    // Another selectable may have claimed the same graphic since, and its link must stay.
    if (Graphic* g = resolvedTarget(); g && g->tintedBy.get() == this) g->tintedBy = nullptr;
}

PW_REGISTER(Selectable) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace pw
