#pragma once
// Brings up the social-network service at creation; its only use is the app-activation event.
#include "platform/Engine.h"

namespace pw {

class InitializeFacebook : public Component {
public:
    void Awake() override;
};

}  // namespace pw
