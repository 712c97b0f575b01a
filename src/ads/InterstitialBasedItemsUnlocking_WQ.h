#pragma once
// Unlocks an item for a watched interstitial: the interstitial lock overlay asks here, and
// "AdWatched" goes back to it only when the interstitial its own request showed has gone,
// never for an interstitial of the room-change pacing. The first one created stays; a later
// one removes itself.
#include <memory>

#include "ads/RewardMessages.h"
#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "platform/services/Ping.h"
#include "platform/services/SecondAdNetwork.h"

namespace pw {

class InterstitialBasedItemsUnlocking_WQ : public Component {
public:
    static Handle<InterstitialBasedItemsUnlocking_WQ> instance;
    // The overlay that asked last; receives "AdWatched".
    static Handle<GameObject> callBackObjectForInter;
    // Copied from the overlay that asked last.
    static RunStatic<bool> oneToOne;

    int videoInterstitialCounter = 0;

    void Awake() override;

    void CallAdToUnockItem();
    void InternetResponce(bool resp, std::shared_ptr<Ping> ping);
    void CallingToAds();
    void AdCallbackhanler(ShowResult result);

    // The unlock chain has just shown n's interstitial.
    static void Showing(AdNet n);
    // n's interstitial has left the screen (the first network's closed event, network 3's
    // "HIDDENINTER"): "AdWatched" when it was the unlock request's.
    static void InterstitialEnded(AdNet n);
    static bool pending();

private:
    void firstNetworkChain();
    void secondNetworkChain();
    void thirdNetworkChain();
    bool tryFirst();
    bool trySecond();
    bool tryThird();
};

}  // namespace pw
