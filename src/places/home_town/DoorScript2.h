#pragma once
// Fridges with two doors: a tap closes both when both stand open, otherwise opens both.
#include <vector>

#include "platform/Engine.h"

namespace pw {

// The behaviour of both two-door fridge types, which differ only in name.
class TwoDoorFridge : public Component {
public:
    std::vector<Handle<GameObject>> fridgeShelfs;
    Handle<GameObject> fridgeleftOpen;
    Handle<GameObject> fridgerightOpen;
    Handle<GameObject> fridgeleftClose;
    Handle<GameObject> fridgerightClose;

    void DoorClicked();
    void DoorColliderController(bool status);
};

class DoorScript2 : public TwoDoorFridge {};

}  // namespace pw
