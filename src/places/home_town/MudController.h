#pragma once
// A mud patch: its image's alpha is how much mud is left; swept away, it comes back after a while.
#include "platform/Engine.h"

namespace pw {

class MudController : public Component {
public:
    void enabledMud();
    void MudOn();
};

}  // namespace pw
