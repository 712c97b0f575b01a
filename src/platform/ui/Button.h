#pragma once
// A click target. onClick fires on release when press and release found this button, no drag
// started in between, and the button is active, enabled and interactable (groups included).
// A non-interactable button still blocks hit tests and ignores the click.
#include "platform/core/Registry.h"
#include "platform/ui/Selectable.h"

namespace pw {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallList onClick;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace pw
