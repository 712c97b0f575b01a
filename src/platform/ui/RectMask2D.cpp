/*
 * Registers RectMask2D by type alone, as it has no fields.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(RectMask2D) {}

}  // namespace pw
