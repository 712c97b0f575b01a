#pragma once
// A box inside the floor band that is not floor, given by two corner markers.
#include "platform/Engine.h"

namespace pw {

class NotGround : public Component {
public:
    Handle<Transform> upperBound;
    Handle<Transform> lowerBound;
};

}  // namespace pw
