/*
 * Registers the component with no fields or methods to expose.
 */
#include "shell/TestCompression.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(TestCompression) {}

}  // namespace pw
