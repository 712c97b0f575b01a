#pragma once
// A component the scenes carry that does nothing.
#include "platform/Engine.h"

namespace pw {

class ToastExample : public Component {
public:
    void Toast() {}
};

}  // namespace pw
