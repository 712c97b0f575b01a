#pragma once
// The first ad network: banner views, an interstitial and the shared rewarded-video object,
// each with per-event handlers. Nothing is reachable here: initialisation, fill and what the
// user does with an ad come from the "adNetwork1" section of the service settings, and every
// event arrives on a later frame. Before initialisation answers, nothing loads and every
// ready test says no. Every call is recorded under "AdNetwork1".
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdTypes.h"

namespace pw {

class FirstNetworkBanner : public std::enable_shared_from_this<FirstNetworkBanner> {
public:
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // For good: the view ignores every later call.
    void Destroy();
    bool isDestroyed() const { return destroyed_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_ && !destroyed_; }
    const std::string& unitId() const { return unitId_; }
    AdEventHandler onEvent;

private:
    friend struct FirstAdNetwork;
    void strip() const;
    std::string unitId_;
    BannerSize size_ = BannerSize::Smart;
    AdPosition position_ = AdPosition::Bottom;
    bool destroyed_ = false, loaded_ = false, visible_ = false, loading_ = false;
};

class FirstNetworkInterstitial : public std::enable_shared_from_this<FirstNetworkInterstitial> {
public:
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();
    const std::string& unitId() const { return unitId_; }
    AdEventHandler onEvent;

private:
    friend struct FirstAdNetwork;
    std::string unitId_;
    bool destroyed_ = false, loaded_ = false, loading_ = false, showing_ = false;
};

class FirstNetworkRewarded : public std::enable_shared_from_this<FirstNetworkRewarded> {
public:
    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();
    const std::string& unitId() const { return unitId_; }  // of the last load
    AdEventHandler onEvent;

private:
    friend struct FirstAdNetwork;
    std::string unitId_;
    bool loaded_ = false, loading_ = false, showing_ = false;
};

struct FirstAdNetwork {
    // `onComplete` runs on a later frame once the network answers (never, when the settings say so).
    static void Initialize(std::function<void()> onComplete);
    static bool isInitialized();
    // Throws std::runtime_error when the settings make the creation fail.
    static std::shared_ptr<FirstNetworkBanner> CreateBanner(const std::string& unitId, BannerSize size, AdPosition position);
    static std::shared_ptr<FirstNetworkInterstitial> CreateInterstitial(const std::string& unitId);
    // The one rewarded object of the network.
    static std::shared_ptr<FirstNetworkRewarded> Rewarded();
};

}  // namespace pw
