#pragma once
// A bucket that turns from side to side every 3 s.
#include "platform/Engine.h"

namespace pw {

class WaterBucket : public Component {
public:
    bool isPositive = true;

    void Start() override;
    void ChangeScale();
};

}  // namespace pw
