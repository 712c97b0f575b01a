/*
 * Keeps the parent locked until an interstitial has been watched, and remembers a permanent unlock
 * in PlayerPrefs. A tap leaves this object and its oneToOne choice in statics of
 * InterstitialBasedItemsUnlocking_WQ and then starts the request there. The reward comes back
 * later as a call to AdWatched, which opens the lock. OnEnable reads the stored value again at
 * each showing.
 */
#include "ads/DestroyableInterstitialAdCaller_WQ.h"

#include "ads/AdFaults.h"
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/Application.h"
#include "platform/services/Toast.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

void DestroyableInterstitialAdCaller_WQ::OnEnable() {
    // Stored by a permanent unlock: this showing opens at once, like the rewarded overlay's.
    if (PlayerPrefs::GetInt(name(), 0) == 0) lock_.lock(this);
    else lock_.unlock(this);
}

void DestroyableInterstitialAdCaller_WQ::CallInterstiatialAdForReward() {
    reportingFaults("DestroyableInterstitialAdCaller_WQ.CallInterstiatialAdForReward", [this] {
        if (Application::internetReachability() == NetworkReachability::NotReachable) {
            Toast::Show("No, Network Available", true);
            return;
        }
        // The unlocker copies this handle when an ad goes up, so it has to be in place before the
        // request starts.
        InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter = gameObject();
        // Before the request: the internet check may answer inside the call.
        InterstitialBasedItemsUnlocking_WQ::oneToOne = oneToOne;
        InterstitialBasedItemsUnlocking_WQ::instance->CallAdToUnockItem();
    });
}

// InterstitialEnded reaches this method by the text "AdWatched", so the name registered below must
// stay the same.
void DestroyableInterstitialAdCaller_WQ::AdWatched() {
    // A temporary unlock stores nothing, so the next OnEnable locks the parent again.
    if (interstitialAdType == InterstitialAdType::PermanentUnlock) PlayerPrefs::SetInt(name(), 1);
    lock_.unlock(this);
}

// A friend of the component, so that the registration can report the private lock_.
struct DestroyableInterstitialAdCallerFields {
    static bool locked(const DestroyableInterstitialAdCaller_WQ& d) { return d.lock_.locked(); }
};

PW_REGISTER(DestroyableInterstitialAdCaller_WQ) {
    t.field("interstitialAdType", &DestroyableInterstitialAdCaller_WQ::interstitialAdType)
        .field("oneToOne", &DestroyableInterstitialAdCaller_WQ::oneToOne)
        .method("CallInterstiatialAdForReward", &DestroyableInterstitialAdCaller_WQ::CallInterstiatialAdForReward)
        .method("AdWatched", &DestroyableInterstitialAdCaller_WQ::AdWatched)
        .state("locked", [](const DestroyableInterstitialAdCaller_WQ& d) { return DestroyableInterstitialAdCallerFields::locked(d); });
}

}  // namespace pw
