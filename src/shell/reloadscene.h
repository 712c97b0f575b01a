#pragma once
// The reset button of a scene: reloads the running scene, or puts its own button away.
#include "platform/Engine.h"

namespace pw {

class reloadscene : public Component {
public:
    void reset_item();
    void reload();
};

}  // namespace pw
