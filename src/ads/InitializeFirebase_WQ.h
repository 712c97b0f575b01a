#pragma once
// Switches the second analytics service's collection on once its dependency check answers.
#include "platform/Engine.h"

namespace pw {

class InitializeFirebase_WQ : public Component {
public:
    void Start() override;
};

}  // namespace pw
