#pragma once
// The rewarded-video dispatcher: checks the connection, picks the network from the stored
// "rewarded_ads_sequence" (10 rotates second, third, first), falls back through the others and
// toasts for the user. The outcome reaches callBackObject by message (see RewardMessages).
#include <memory>

#include "platform/Engine.h"
#include "platform/services/Ping.h"
#include "platform/services/SecondAdNetwork.h"

namespace pw {

class WatchRewardedVideoAd_WQ : public Component {
public:
    // The receiver of "VideoWatches" / "RewardedVideoFailed"; the last caller stays it.
    static Handle<GameObject> callBackObject;
    // The last dispatcher started.
    static Handle<WatchRewardedVideoAd_WQ> instance;

    int rewardedAdsSequence = 0;
    int rewardedVideoCount = 0;

    void Start() override;

    void CallRewardedAd();
    // What a reward button or a lock overlay does when tapped: with a connection, `receiver` becomes
    // the receiver and the popup is shown, or the video asked for at once. `where` names the caller
    // in a fault report.
    static void AskFor(GameObject* receiver, bool showPopup, GameObject* popup, const std::string& where);
    void InternetResponce(bool resp, std::shared_ptr<Ping> ping);
    void CallToRewardedAd();
    void RewardedVideoChangingLoop();
    void AdCallbackhanler(ShowResult result);

private:
    void request();
    void firstNetworkOnly();
    void firstNetworkChain();
    void secondNetworkChain();
    void thirdNetworkChain();
    // Steps shared by the chains; true when the step showed a video.
    bool tryFirst();
    bool trySecond();
    bool tryThird();
    void noVideo();
};

}  // namespace pw
