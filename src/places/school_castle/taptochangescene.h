#pragma once
// An item button of the school's item bar: a tap jumps to the room where that item is used,
// runs that room's room-entry step and hides the other areas.
#include "platform/Engine.h"

namespace pw {

class taptochangescene : public Component {
public:
    // `obj` is the item the button stands for; its name picks the room.
    void Ontaptochangescene(GameObject* obj);
    // Re-runs the item checks of the first area shown.
    void custom_check();
    // The button stops reacting and goes back to its slot origin.
    void reset_item();
};

}  // namespace pw
