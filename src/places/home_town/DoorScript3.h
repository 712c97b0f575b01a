#pragma once
// The second two-door fridge type; it behaves as DoorScript2.
#include "places/home_town/DoorScript2.h"

namespace pw {

class DoorScript3 : public TwoDoorFridge {};

}  // namespace pw
