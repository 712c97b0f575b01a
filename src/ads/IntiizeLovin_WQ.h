#pragma once
// Start-up of the third ad network; the network sends its event texts by name to this
// component's object, and they become the reward and unlock messages.
#include <string>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class IntiizeLovin_WQ : public Component {
public:
    void Start() override;

    // The network's event method (ThirdAdNetwork::kEventMethod).
    void OnAdNetworkEvent(const std::string& e);

    // A failed rewarded load is retried after this long, doubled after each further failure.
    static constexpr float kFirstRetrySeconds = 2.0f;
    static constexpr float kMaxRetrySeconds = 60.0f;
    float retrySeconds = kFirstRetrySeconds;

    void RetryRewardedLoad();
};

}  // namespace pw
