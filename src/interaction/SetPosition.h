#pragma once
// An object that springs back to its home position when the finger that pressed it lets go.
#include "platform/Engine.h"

namespace pw {

class SetPosition : public Component {
public:
    Vec3 myPos{};

    void OnMouseUp() override;
};

}  // namespace pw
