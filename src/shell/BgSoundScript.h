#pragma once
// Keeps the music object across scene loads, with no check for an earlier copy.
#include "platform/Engine.h"

namespace pw {

class BgSoundScript : public Component {
public:
    void Start() override;
};

}  // namespace pw
