#pragma once
// The third ad network: a rewarded video and an interstitial in the default zone, with every
// event sent as a text to kEventMethod on the listener object, found by name when the event
// is delivered (renamed, inactive or gone: the event is lost, and recorded so). Nothing is
// reachable here: the "adNetwork3" section of the service settings answers. Texts:
//   loads     "LOADEDREWARDED", "LOADEDINTER", or "LOADFAILED" (also for a load before Initialize)
//   rewarded  watched: "REWARDAPPROVEDINFO|<amount>" and "VIDEOSTOPPED" (the order from the
//             settings); closed early, skipped or failed: "VIDEOSTOPPED"
//   interstitial  "HIDDENINTER" when it leaves the screen
// Every call is recorded under "AdNetwork3".
#include <string>

namespace pw {

struct ThirdAdNetwork {
    static constexpr const char* kEventMethod = "OnAdNetworkEvent";
    static void SetSdkKey(const std::string& key);
    static void Initialize();
    static bool isInitialized();
    static void SetListenerObjectName(const std::string& name);
    static void LoadRewarded();
    static bool IsRewardedReady();
    static void ShowRewarded();
    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();
    // Sends any text to the listener on a later frame (tests and scripts).
    static void Emit(const std::string& text);
};

}  // namespace pw
