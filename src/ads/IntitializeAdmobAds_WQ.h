#pragma once
// Start-up of the first ad network: its banner view, interstitial and rewarded video live in
// statics for the run; the network's events become the reward and unlock messages.
#include <memory>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"
#include "platform/services/FirstAdNetwork.h"

namespace pw {

class IntitializeAdmobAds_WQ : public Component {
public:
    static RunStatic<std::shared_ptr<FirstNetworkBanner>> bannerView;
    static RunStatic<std::shared_ptr<FirstNetworkInterstitial>> interstitial;
    static RunStatic<std::shared_ptr<FirstNetworkRewarded>> rewardBasedVideo;
    static Handle<IntitializeAdmobAds_WQ> _instance;

    void Awake() override;
    void Start() override;

    // Starts a load and says no when nothing is loaded.
    bool IsInterstitialReady();
    void ShowInterstitial();
    bool HasRewardedAvaiable();
    void ShowRewardedAds();
    void LoadRewardBasedVideo();
    void RequestBanner();
    void LoadInterstitialAd();
    void ShowBanner();
    void HideBanner();
    void DestoryBanner();

    // For callers that must work with no start-up component: a plain no, or nothing.
    static bool FirstInterstitialReady();
    static void FirstShowInterstitial();
    static bool FirstRewardedLoaded();
    static void FirstShowRewarded();
    static void FirstLoadRewarded();

    // The request every load carries: child-directed, the banner's too.
    static AdRequest ChildDirectedRequest();

    // Once a second until a banner view exists.
    Routine BannerRoutine();

private:
    void OnInitialized();
    void SetUpInterstitial();
    void SetUpRewarded();
};

}  // namespace pw
