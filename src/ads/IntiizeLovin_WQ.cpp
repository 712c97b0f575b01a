#include "ads/IntiizeLovin_WQ.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AssignAdIds_WQ.h"
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"
#include "ads/RewardMessages.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/services/ThirdAdNetwork.h"

namespace pw {

void IntiizeLovin_WQ::Start() {
    ThirdAdNetwork::SetSdkKey(AssignAdIds_WQ::_lovinid.get());
    ThirdAdNetwork::Initialize();
    ThirdAdNetwork::LoadRewarded();
    ThirdAdNetwork::SetListenerObjectName(gameObject()->name);
    ThirdAdNetwork::PreloadInterstitial();
}

void IntiizeLovin_WQ::OnAdNetworkEvent(const std::string& e) {
    // Failures in here are dropped: an event the handling cannot read ends it.
    try {
        AudioListener::pause = false;
        if (e.find("REWARDAPPROVEDINFO") != std::string::npos) {
            const size_t bar = e.find('|');
            if (bar == std::string::npos) throw std::runtime_error("no reward amount");
            const std::string piece = e.substr(bar + 1, e.find('|', bar + 1) - bar - 1);
            (void)std::stod(piece);  // the amount is not used, but must be there
            ThirdAdNetwork::LoadRewarded();
            RewardMessages::Earned(AdNet::Third);
        } else if (e.find("VIDEOSTOPPED") != std::string::npos) {
            RewardMessages::Ended(AdNet::Third);
        }
        // A failed load is never the end of a video on screen (that one has loaded): it ends no
        // request, so a background preload cannot fail a video that is about to pay out.
        if (e.find("HIDDENINTER") != std::string::npos) {
            InterstitialBasedItemsUnlocking_WQ::InterstitialEnded(AdNet::Third);
            // Preloaded whether or not anybody waits for the interstitial.
            ThirdAdNetwork::PreloadInterstitial();
        }
        if (e == "LOADEDINTER") return;
        if (e == "LOADEDREWARDED") retrySeconds = kFirstRetrySeconds;
        if (e == "LOADFAILED" && !IsInvoking("RetryRewardedLoad")) {
            // Not at once: offline, every load fails, and an instant retry would never stop.
            Invoke("RetryRewardedLoad", retrySeconds);
            retrySeconds = std::min(retrySeconds * 2.0f, kMaxRetrySeconds);
        }
    } catch (const std::exception&) {
    }
}

void IntiizeLovin_WQ::RetryRewardedLoad() { ThirdAdNetwork::LoadRewarded(); }

PW_REGISTER(IntiizeLovin_WQ) {
    t.method(ThirdAdNetwork::kEventMethod, &IntiizeLovin_WQ::OnAdNetworkEvent)
        .method("RetryRewardedLoad", &IntiizeLovin_WQ::RetryRewardedLoad)
        .state("retrySeconds", &IntiizeLovin_WQ::retrySeconds);
}

}  // namespace pw
