#pragma once
// Clips the children to this object's rect, for drawing and hit tests; needs no graphic.
#include "platform/core/Component.h"

namespace pw {

class RectMask2D : public Component {};

}  // namespace pw
