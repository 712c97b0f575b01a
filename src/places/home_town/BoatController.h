#pragma once
// Seat layout of a boat or seat: where an adult and a child sit in it, and at what scale.
#include "platform/Engine.h"

namespace pw {

class BoatController : public Component {
public:
    Vec3 parentPosition{};
    Vec3 childPosition{};
    Vec3 parentScale{};
    Vec3 childScale{};
};

}  // namespace pw
