#pragma once
// A fridge with one door; its shelves and what lies on them can be touched only while it is open.
#include <vector>

#include "platform/Engine.h"

namespace pw {

// Switches the box collider of every child of each shelf, then the shelf's own; children without
// one are passed over. Shared by the fridges.
void switchFridgeShelves(const std::vector<Handle<GameObject>>& fridgeShelfs, bool status, const Component& fridge);

class DoorScript1 : public Component {
public:
    std::vector<Handle<GameObject>> fridgeShelfs;
    Handle<GameObject> fridgeOpen;
    Handle<GameObject> fridgeClose;

    void DoorClicked();
    void DoorColliderController(bool status);
};

}  // namespace pw
