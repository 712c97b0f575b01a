#pragma once
// A surface that sounds whatever lands on it, with the thing's own sounds.
#include "platform/Engine.h"

namespace pw {

class audio_detect : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override;
};

}  // namespace pw
