#pragma once
// Seat layout of a boat or beach chair: where an adult and a child sit in it, and at what scale.
#include "characters/SeatLayout.h"

namespace pw {

class BoatController : public SeatLayout {
public:
    // A layout left at zero would seat a character at scale 0, lost for the rest of the place.
    void Start() override;
};

}  // namespace pw
