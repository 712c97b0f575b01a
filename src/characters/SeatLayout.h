#pragma once
// Where an adult and a child sit in a seat or boat, and at what scale. The places' seats carry it.
#include "platform/Engine.h"

namespace pw {

class SeatLayout : public Component {
public:
    Vec3 parentPosition{};
    Vec3 childPosition{};
    Vec3 parentScale{};
    Vec3 childScale{};
};

}  // namespace pw
