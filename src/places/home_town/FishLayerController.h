#pragma once
// Raises or lowers its canvas's drawing order on the rod's animation events.
#include "platform/Engine.h"

namespace pw {

class FishLayerController : public Component {
public:
    void LayerPositive();
    void LayerNegitive();

private:
    void setOrder(int order);
};

}  // namespace pw
