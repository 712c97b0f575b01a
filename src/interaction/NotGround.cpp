/*
 * Registers the two corner markers that GroundLimits reads for its boxes.
 */
#include "interaction/NotGround.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(NotGround) { t.field("upperBound", &NotGround::upperBound).field("lowerBound", &NotGround::lowerBound); }

}  // namespace pw
