#pragma once
// The interstitial facade: for one request it decides whether an interstitial is shown, which
// network shows it and which networks are tried after it.
#include <memory>

#include "platform/Engine.h"
#include "platform/services/Ping.h"

namespace pw {

enum class Adspref { Menu = 0, Selection = 1, GameEnd = 2, GamePause = 3, JustStatic = 4 };

class AdsCaller_WQ : public Component {
public:
    Adspref AdsType = Adspref::Menu;
    bool oneToOne = false;

    void CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne);
    void InternetResponce(bool resp, std::shared_ptr<Ping> ping);
    void CallingToAds();
    void CallStaticAd();
    void CallAds();
    void CallAdsForSelection(int sequenceIndex);
    void CallAdsForMainMenu(int sequenceIndex);
    void CallAdsForGameEnd(int sequenceIndex);
    void CallAdsForGamePause(int sequenceIndex);

    // The fallback chains, named by the network tried first.
    void FirstNetworkChain();
    void SecondNetworkChain();
    void ThirdNetworkChain();
    void FourthChain();

private:
    void rotation();
};

}  // namespace pw
