/*
 * Registers a component that adds no fields, methods or behaviour.
 */
#include "ads/GifCrossPromotionHandler_WQ.h"
#include "platform/core/Registry.h"

namespace pw {

PW_REGISTER(GifCrossPromotionHandler_WQ) { (void)t; }

}  // namespace pw
