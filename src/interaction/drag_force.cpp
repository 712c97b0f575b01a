/*
 * Registers drag_force as a component with no fields or methods.
 */
#include "interaction/drag_force.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(drag_force) {}

}  // namespace pw
