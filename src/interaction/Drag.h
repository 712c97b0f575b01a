#pragma once
// Follows the finger with no limits; the pointer cursor hides while it is held.
#include "interaction/Drag_Generic.h"

namespace pw {

class Drag : public Component {
    PW_DRAG_EVENTS

public:
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnDisable() override;

    bool held() const { return held_; }
    static void reflect(TypeBuilder<Drag>& t);

private:
    Vec3 screenPoint{};
    Vec3 offset{};
    bool held_ = false;
};

}  // namespace pw
