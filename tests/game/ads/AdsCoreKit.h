#pragma once
// The ad start-up built in code for the core ad tests: the holder with its facade wired, the
// internet check and the first and third networks' start-up, over the simulated networks with
// the shipped service settings. The networks answer on later frames, so tests run frames.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsCaller_WQ.h"
#include "ads/AssignAdIds_WQ.h"
#include "ads/CheckInternetConnectivity_WQ.h"
#include "ads/IntiizeLovin_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace adskit {

using namespace pw;

inline void resetAll() {
    Engine::get().reset();
    PrefsStore::global().close();
    ServiceSettings::load(std::string(PW_ASSETS_DIR) + "/services.json");
    ServiceSettings& s = ServiceSettings::get();
    for (AdNetworkScript* n : {&s.adNetwork1, &s.adNetwork2, &s.adNetwork3}) *n = AdNetworkScript{};
    s.remoteValues = nlohmann::json::object();
    s.remoteFetchSeconds = 0;
    s.ping = PingScript{};
    s.pingByAddress.clear();
    s.reachability = 2;
    AudioListener::pause = false;
    Log::clear();
}

inline ServiceSettings& settings() { return ServiceSettings::get(); }
inline void remote(const std::string& key, nlohmann::json v) { settings().remoteValues[key] = std::move(v); }

inline void frame(int n = 1) { Engine::get().runFrames(n, 0.02); }
inline void runFor(double seconds) { Engine::get().runUntil(Engine::get().time() + seconds, 0.02); }

struct Startup {
    GameObject* go = nullptr;
    AssignAdIds_WQ* holder = nullptr;
    AdsCaller_WQ* facade = nullptr;
    CheckInternetConnectivity_WQ* check = nullptr;
    IntitializeAdmobAds_WQ* first = nullptr;
    IntiizeLovin_WQ* third = nullptr;
};

// `networks`: with the first and third networks' start-up components.
inline Startup startup(ShowBannerEnum banner = ShowBannerEnum::hideBanner, bool networks = true) {
    Startup s;
    s.go = GameObject::Create("Ads");
    s.go->SetActive(false);
    s.holder = s.go->AddComponent<AssignAdIds_WQ>();
    s.holder->showBanner = banner;
    s.holder->admobBanner = "banner-unit";
    s.holder->admobInterstial = "inter-unit";
    s.holder->admobRewarded = "rewarded-unit";
    s.holder->unityId = "game-id";
    s.holder->LovinID = "sdk-key";
    s.facade = s.go->AddComponent<AdsCaller_WQ>();
    s.holder->adCaller = s.facade;
    s.check = s.go->AddComponent<CheckInternetConnectivity_WQ>();
    if (networks) {
        s.first = s.go->AddComponent<IntitializeAdmobAds_WQ>();
        s.third = s.go->AddComponent<IntiizeLovin_WQ>();
    }
    s.go->SetActive(true);
    return s;
}

// Calls of one service and operation whose args hold `key` == `value`.
inline int count(const std::string& service, const std::string& op, const std::string& key, const nlohmann::json& value) {
    int n = 0;
    for (const ServiceCall& c : ServiceLog::calls(service, op))
        if (c.args.contains(key) && c.args[key] == value) ++n;
    return n;
}

// Ads that really went on screen, per network.
inline int firstShown() { return count("AdNetwork1", "interstitial.Show", "shown", true); }
inline int secondShown() { return count("AdNetwork2", "Show", "shown", true); }
inline int thirdShown() { return count("AdNetwork3", "ShowInterstitial", "shown", true); }

inline int logCount(const std::string& exact) {
    int n = 0;
    for (const LogEntry& l : Log::entries())
        if (l.text == exact) ++n;
    return n;
}

}  // namespace adskit
