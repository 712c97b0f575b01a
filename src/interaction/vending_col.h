#pragma once
// A vending machine: its buttons hand out an item into the tray with a short animation.
#include "platform/Engine.h"

namespace pw {

class vending_col : public Component {
public:
    Handle<Transform> pos;
    Handle<GameObject> anims;

    // Button with the item to hand out.
    void vend(GameObject* item);
    void off();
    void vibrates();
};

}  // namespace pw
