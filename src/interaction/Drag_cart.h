#pragma once
// A cart that the finger pushes along x only, by the pointer's horizontal movement.
#include "interaction/Drag_Generic.h"

namespace pw {

class Drag_cart : public Component {
    PW_DRAG_EVENTS

public:
    float dragspeed = 1.0f;

    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    static void reflect(TypeBuilder<Drag_cart>& t);

private:
    Vec3 screenPoint{};
    Vec3 offset{};
    Handle<DragAndDropTarvo> drag;
    Vec3 lastmousepos{};
    float rotationZ = 0;
};

}  // namespace pw
