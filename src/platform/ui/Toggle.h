#pragma once
// An on/off switch: a click flips isOn and notifies; the check graphic shows while on.
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueCallList.h"

namespace pw {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;  // shown while on
    BoolCallList onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    static void describeFields(TypeBuilder<Toggle>& t);

private:
    void updateGraphic();
    bool isOn_ = true;
};

}  // namespace pw
