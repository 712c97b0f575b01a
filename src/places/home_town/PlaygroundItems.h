#pragma once
// What the hoop and the slides share: taking a dragged item over and handing a copy back.
#include <string>

#include "platform/Engine.h"

namespace pw::playground {

// True while `held` names an item still inside the prop (not yet given back or removed).
bool holding(const Handle<GameObject>& held);
// Out of the finger, physics stopped.
void takeOver(GameObject* item);
// A copy of `item` under the item parent with its image and box collider on; null, with a
// warning, when the scene has no item parent.
GameObject* copyBack(GameObject* item, const std::string& who);

}  // namespace pw::playground
