#pragma once
// A message box pauses game time while it is open.
#include "platform/Engine.h"

namespace pw {

class message_box : public Component {
public:
    void OnEnable() override;
    // However the box goes away (its close button, another button, a scene change), time runs again.
    void OnDisable() override;
    void cross_message();
};

}  // namespace pw
