#pragma once
// The base of buttons, toggles and sliders: the interactable switch (with enclosing canvas
// groups) and the visual tint of its target graphic.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace pw {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // null: the graphic on the same object
    // Tint of the target graphic by state (visual only).
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Its own switch and that of every enclosing canvas group.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    Color stateTint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Graphic* resolvedTarget() const;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace pw
