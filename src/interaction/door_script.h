#pragma once
// A door that a tap opens (two halves) or closes again; its state is which pieces are shown.
#include "platform/Engine.h"

namespace pw {

class door_script : public Component {
public:
    Handle<GameObject> doorleftopen;
    Handle<GameObject> doorrightopen;
    Handle<GameObject> doorclose;
    Handle<GameObject> doorclose2;  // optional second closed piece
    Handle<GameObject> obj;         // optional, shown while the door is open

    void door_clicked();
};

}  // namespace pw
