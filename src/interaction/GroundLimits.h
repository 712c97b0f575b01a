#pragma once
// The floor band of a place: a horizontal strip between two markers, minus the boxes of
// `notInGround`. The last one started sets the limits for everybody.
#include <vector>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class GroundLimits : public Component {
public:
    Handle<GameObject> upperRight;
    Handle<GameObject> lowerLeft;
    static RunStatic<Vec3> upperRightLimit;
    static RunStatic<Vec3> lowerLeftLimit;
    std::vector<Handle<GameObject>> notInGround;
    static RunStatic<std::vector<Handle<GameObject>>> notGround;

    void Start() override;

    // Strictly inside the band; x is not looked at.
    static bool OnGroundCheck(Vec3 position);
    // In the band and not strictly inside any box of `notGround`.
    static bool OnGroundCheckChar(Vec3 position);
};

}  // namespace pw
