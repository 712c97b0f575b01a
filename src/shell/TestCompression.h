#pragma once
// A component the scenes carry that does nothing.
#include "platform/Engine.h"

namespace pw {

class TestCompression : public Component {
public:

};

}  // namespace pw
