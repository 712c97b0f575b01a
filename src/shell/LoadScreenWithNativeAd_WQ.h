#pragma once
// A loading-screen variant that switches itself off at once and so never shows.
#include "platform/Engine.h"

namespace pw {

class LoadScreenWithNativeAd_WQ : public Component {
public:
    void Start() override;
};

}  // namespace pw
