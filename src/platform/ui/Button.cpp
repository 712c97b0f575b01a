#include "platform/ui/Button.h"

#include "platform/core/Registry.h"

namespace pw {

void Button::OnPointerClick(const PointerEventData& e) {
    // Still the click target when switched off: it takes the click and does nothing.
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

PW_REGISTER(Button) { t.base<Selectable>().field("onClick", &Button::onClick); }

}  // namespace pw
