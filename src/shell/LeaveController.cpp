/*
 * Registers a component that adds no fields, methods or behaviour.
 */
#include "shell/LeaveController.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(LeaveController) {}

}  // namespace pw
