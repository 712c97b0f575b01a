#pragma once
// A lock overlay opened by a watched interstitial: a child of the thing it locks, it asks
// InterstitialBasedItemsUnlocking_WQ for an ad and unlocks the parent when "AdWatched" comes
// for its own request. A permanent one stores 1 under its own object name.
#include "ads/ParentLock.h"
#include "platform/Engine.h"

namespace pw {

enum class InterstitialAdType { TempUnlock = 0, PermanentUnlock = 1 };

class DestroyableInterstitialAdCaller_WQ : public Component {
public:
    InterstitialAdType interstitialAdType = InterstitialAdType::TempUnlock;
    bool oneToOne = false;

    void OnEnable() override;

    void CallInterstiatialAdForReward();
    void AdWatched();

private:
    friend struct DestroyableInterstitialAdCallerFields;
    ParentLock lock_;
};

}  // namespace pw
