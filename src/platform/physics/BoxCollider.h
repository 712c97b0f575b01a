#pragma once
// A 3D box collider as scene data may carry it. The game is 2D: nothing collides with it, and
// what matters is its enabled flag, which props and locks switch to take or refuse taps.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;
};

}  // namespace pw
