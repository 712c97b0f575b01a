#pragma once
// The pen of the drawing board: dragged by the finger; while it is pressed the board's cells
// under the pointer stamp dots at its tip. It locks the item bar's scrolling while pressed.
#include "interaction/Drag_Generic.h"
#include "platform/Engine.h"

namespace pw {

class Drag2 : public Component {
    PW_DRAG_EVENTS

public:
    // The pen that started last; every board cell reads it.
    static Handle<Drag2> instance;

    Vec3 screenPoint{};
    Vec3 offset{};
    bool chking = false;
    Handle<DragAndDropTarvo> drag;

    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
};

}  // namespace pw
