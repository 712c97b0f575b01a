#pragma once
// The video cross-promotion panel; the loading screen only holds a reference to it.
#include "platform/Engine.h"

namespace pw {

class GifCrossPromotionHandler_WQ : public Component {};

}  // namespace pw
