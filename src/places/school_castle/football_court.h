#pragma once
// The football court: the banner and the invitation popup that comes back after it is closed.
#include "platform/Engine.h"

namespace pw {

class football_court : public Component {
public:
    Handle<GameObject> popup;

    void OnEnable() override;
    void appear();
    void disappear();
};

}  // namespace pw
