#pragma once
// Clips the children to the rect of the graphic on the same object, for drawing and hit tests.
#include "platform/core/Component.h"

namespace pw {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace pw
