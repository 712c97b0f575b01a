#include "ads/GifCrossPromotionHandler_WQ.h"

namespace pw {

PW_REGISTER(GifCrossPromotionHandler_WQ) { (void)t; }

}  // namespace pw
