#pragma once
// A cell of the drawing board: while the pen is pressed and the pointer is over the cell, it
// stamps a small dot at the pen's tip, once a frame.
#include "places/home_town/Drag2.h"
#include "platform/Engine.h"

namespace pw {

class Drag1 : public Component {
    PW_DRAG_EVENTS

public:
    Handle<GameObject> dot;
    Handle<GameObject> board;
    Handle<GameObject> pen;

    // The held pen lies over the cell and takes the pointer's hits, so the cell tests the pointer itself.
    void Update() override;
    void PointerOver();

private:
    bool pointerOver() const;
};

}  // namespace pw
