#pragma once
// Keeps the first music object of the run; a copy in a later scene removes itself.
#include "platform/Engine.h"

namespace pw {

class BgSoundController : public Component {
public:
    static BgSoundController* Instance() { return instance.get(); }

    void Awake() override;

private:
    static Handle<BgSoundController> instance;
};

}  // namespace pw
