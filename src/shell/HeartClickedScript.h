#pragma once
// A heart the child can tap: it counts as one coin and goes away.
#include "platform/Engine.h"

namespace pw {

class HeartClickedScript : public Component {
public:
    void HeartClicked();
};

}  // namespace pw
