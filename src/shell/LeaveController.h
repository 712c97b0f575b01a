#pragma once
// A component the scenes carry that does nothing.
#include "platform/Engine.h"

namespace pw {

class LeaveController : public Component {
public:

};

}  // namespace pw
