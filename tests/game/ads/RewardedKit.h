#pragma once
// The rewarded side of the ads on the b_rewards fixture: the kept ad start-up, then a place with
// the confirmation popup, reward buttons and lock overlays. The three networks answer from the
// service settings, changed per case; a probe object hears the reward and unlock messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/Engine.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "support/FixtureRun.h"

namespace pw {

// Writes down every reward or unlock message its object gets.
struct RewardProbe : Component {
    static std::vector<std::string>& heard();
    void VideoWatches() { heard().push_back(name() + ":VideoWatches"); }
    void RewardedVideoFailed() { heard().push_back(name() + ":RewardedVideoFailed"); }
    void AdWatched() { heard().push_back(name() + ":AdWatched"); }
};

}  // namespace pw

namespace pw::testkit {

class AdsRun : public FixtureRun {
protected:
    using FixtureRun::shown;
    void SetUp() override {
        beginRun("pw_ads_rewarded");
        startPlatform("ads/b_rewards");
        ServiceSettings::load(std::string(PW_ASSETS_DIR) + "/services.json");
        ServiceSettings::get().remoteValues["showAds"] = true;
        RewardProbe::heard().clear();
    }
    void TearDown() override {
        RewardProbe::heard().clear();
        FixtureRun::TearDown();
    }
    // The ad start-up, then the place, with the networks initialised and their first loads in.
    void start() {
        ASSERT_TRUE(Engine::get().scenes().loadNow("startup").ok);
        frame();
        reload();
        runFor(1.5);
    }
    // Another showing of the place; the ad start-up stays.
    static void reload() {
        ASSERT_TRUE(Engine::get().scenes().loadNow("place").ok);
        frame();
    }
    static AdNetworkScript& net(int n) {
        ServiceSettings& s = ServiceSettings::get();
        return n == 1 ? s.adNetwork1 : n == 2 ? s.adNetwork2 : s.adNetwork3;
    }
    // A receiver made in the place, registered the way a button registers itself.
    static GameObject* receiver(const std::string& n = "Receiver") {
        GameObject* g = GameObject::Create(n);
        g->AddComponent<RewardProbe>();
        WatchRewardedVideoAd_WQ::callBackObject = g;
        return g;
    }
    static void request() {
        ASSERT_TRUE(WatchRewardedVideoAd_WQ::instance);
        WatchRewardedVideoAd_WQ::instance->CallRewardedAd();
    }
    // Rewarded videos each network has shown so far.
    static int shown(int n) {
        int k = 0;
        if (n == 1)
            for (const ServiceCall& c : ServiceLog::calls("AdNetwork1", "rewarded.Show")) k += c.args["shown"].get<bool>();
        if (n == 2)
            for (const ServiceCall& c : ServiceLog::calls("AdNetwork2", "Show"))
                k += c.args["shown"].get<bool>() && c.args["placement"] == "rewardedVideo";
        if (n == 3)
            for (const ServiceCall& c : ServiceLog::calls("AdNetwork3", "ShowRewarded")) k += c.args["shown"].get<bool>();
        return k;
    }
    static int shownTotal() { return shown(1) + shown(2) + shown(3); }
    static std::vector<std::string> toasts() {
        std::vector<std::string> t;
        for (const ServiceCall& c : ServiceLog::calls("Toast", "Show")) t.push_back(c.args["text"]);
        return t;
    }
    static std::vector<std::string>& heard() { return RewardProbe::heard(); }
    static std::vector<std::string> said(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
};

}  // namespace pw::testkit
