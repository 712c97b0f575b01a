#pragma once
// The ad configuration holder kept for the run: unit ids, keys, links, the network choice of
// each placement, the banner settings and the two alternation counters. The last holder created
// is the one everybody reaches.
#include <map>
#include <string>

#include "platform/Engine.h"
#include "platform/core/DateTime.h"
#include "platform/core/RunStatic.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdTypes.h"

namespace pw {

class AdsCaller_WQ;
enum class Adspref;

enum class BannerType { Simple_Banner = 1, Smart_Banner = 2 };
enum class ShowBannerEnum { hideBanner = 0, showBanner = 1 };

class AssignAdIds_WQ : public Component {
public:
    bool TestingInEditor = false;
    std::string videoClipAccount;  // a clip that ships with the game
    std::string accountName;
    const Sprite* accountIcon = nullptr;
    static Handle<AssignAdIds_WQ> instance;
    Handle<AdsCaller_WQ> adCaller;
    std::string admobBanner;
    std::string admobInterstial;
    std::string admobRewarded;
    AdPosition adsPosition = AdPosition::Bottom;
    BannerType bannerType = BannerType::Simple_Banner;
    ShowBannerEnum showBanner = ShowBannerEnum::showBanner;
    bool WQ_Promotion = false;
    std::string unityId;
    std::string LovinID;
    static RunStatic<std::string> _lovinid;
    std::string moreGames;
    std::string privacypolicy;
    std::string rates_us;
    std::string nativeAdsLink;
    std::string loadingScreenLink;
    std::string gifAdsDropboxLink;
    std::string textToShare;
    int pause_ads_sequence = 0;
    int menu_ads_sequence = 0;
    int gameEnd_ads_sequence = 0;
    int selection_ads_sequence = 0;
    int rewarded_ads_sequence = 0;
    int interAdsCounter = 1;
    int videoAdsCounter = 1;
    DateTime oldDate;
    DateTime currentDate;

    void Awake() override;

    // Nothing until the banner exists; with the setting 0 both take the banner down for good.
    void ShowBanner();
    void HideBanner();
    void RequestBanner();
    void DestoryBanner();
    void CallInterstitialAd(Adspref adspref, bool oneToOne);
    void SendAnalytics(const std::string& eventName, const std::string& callingFrom, const std::string& anyValue);
    void SendAnalytics(const std::string& eventName);
    void UpdateAdIds();
    // Waits 3 s, then UpdateAdIds.
    Routine RefreshLater();

private:
    void RetentionReport();
};

}  // namespace pw
