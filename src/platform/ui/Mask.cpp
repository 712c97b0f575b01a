/*
 * Registers Mask and its one field so scene data can set it.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(Mask) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace pw
