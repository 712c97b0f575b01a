#pragma once
// Seat layout of a boat or seat: where an adult and a child sit in it, and at what scale.
#include "characters/SeatLayout.h"

namespace pw {

class BoatController : public SeatLayout {};

}  // namespace pw
