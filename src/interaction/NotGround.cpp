#include "interaction/NotGround.h"

namespace pw {

PW_REGISTER(NotGround) { t.field("upperBound", &NotGround::upperBound).field("lowerBound", &NotGround::lowerBound); }

}  // namespace pw
