/*
 * Keeps an on/off flag and the check graphic in step through hiddenByToggle, which hides the
 * graphic without disabling it. Clicks go through setIsOn, which notifies on a change.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Registry.h"

namespace pw {

void Toggle::updateGraphic() {
    if (Graphic* g = graphic.get()) g->hiddenByToggle = !isOn_;
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    updateGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // Called last, so a listener may read or flip the toggle again.
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // isOn_ can be loaded as a field, bypassing the setters.
    updateGraphic();
}

void Toggle::describeFields(TypeBuilder<Toggle>& t) {
    t.base<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("setIsOn", &Toggle::setIsOn);
}

PW_REGISTER(Toggle) { Toggle::describeFields(t); }

}  // namespace pw
