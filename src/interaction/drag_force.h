#pragma once
// Placed in scenes, with nothing to do.
#include "platform/Engine.h"

namespace pw {

class drag_force : public Component {};

}  // namespace pw
