/*
 * Brings up the first ad network's banner, interstitial and rewarded video and passes their events
 * on. Awake publishes the component, Start asks the network to initialise, and its answer starts
 * the banner coroutine and sets up the other two ads. The ad objects are statics and can outlive
 * the component, so the callbacks hold a handle to it and check that before use. Rewarded events
 * go to RewardMessages and a closed interstitial goes to the item unlocking. Until an ad has been
 * set up, its ready test says no and its show call does nothing.
 */
#include "ads/IntitializeAdmobAds_WQ.h"

#include <stdexcept>

#include "ads/AssignAdIds_WQ.h"
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"
#include "ads/RewardMessages.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"

namespace pw {

RunStatic<std::shared_ptr<FirstNetworkBanner>> IntitializeAdmobAds_WQ::bannerView{nullptr};
RunStatic<std::shared_ptr<FirstNetworkInterstitial>> IntitializeAdmobAds_WQ::interstitial{nullptr};
RunStatic<std::shared_ptr<FirstNetworkRewarded>> IntitializeAdmobAds_WQ::rewardBasedVideo{nullptr};
Handle<IntitializeAdmobAds_WQ> IntitializeAdmobAds_WQ::_instance;

namespace {

// The catch-all: a fault ends the step it happened in. The report hook sits in the shell, above
// this layer, and keeps nothing, so the fault goes to the log with the hook's context instead.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::warning(std::string("IntitializeAdmobAds_WQ: ") + e.what() + " (function not set)");
    }
}

// A destroyed view stays in bannerView but is gone for every purpose.
FirstNetworkBanner* liveBanner() {
    // The first get() reaches the run's shared_ptr, the second the raw pointer inside it. The
    // static keeps ownership, so the result is for use at once and not for storing.
    FirstNetworkBanner* b = IntitializeAdmobAds_WQ::bannerView.get().get();
    return b && !b->isDestroyed() ? b : nullptr;
}

void logEvent(const char* what, AdEvent e, const AdEventInfo& info) {
    Log::info(std::string("first ad network ") + what + ": " + adEventName(e) +
              (info.message.empty() ? "" : " (" + info.message + ")"));
}

}  // namespace

// Static, so the interstitial's callback can still build a request when the component is gone.
AdRequest IntitializeAdmobAds_WQ::ChildDirectedRequest() {
    AdRequest r;
    r.childDirected = true;
    return r;
}

void IntitializeAdmobAds_WQ::Awake() { _instance = this; }

void IntitializeAdmobAds_WQ::Start() {
    // A handle and not this: the answer may come after the component is destroyed, and then it is
    // dropped.
    Handle<IntitializeAdmobAds_WQ> self = this;
    // An answer that never comes holds nothing up: the rest of the game does not wait for it.
    guarded([self] {
        FirstAdNetwork::Initialize([self] {
            if (IntitializeAdmobAds_WQ* me = self.get()) me->OnInitialized();
        });
    });
}

void IntitializeAdmobAds_WQ::OnInitialized() {
    // Each step on its own: one that fails does not keep the others from running.
    guarded([this] { StartCoroutine(BannerRoutine(), "BannerRoutine"); });
    guarded([this] { SetUpInterstitial(); });
    guarded([this] { SetUpRewarded(); });
}

Routine IntitializeAdmobAds_WQ::BannerRoutine() {
    // The view is a static, so one left by an earlier component counts and no second banner is
    // made.
    if (liveBanner()) co_return;
    while (true) {
        // The holder and its showBanner setting are read afresh after each wait, so either may
        // turn up late: a setting switched on 2.5 seconds in is acted on at about 3 seconds.
        co_await WaitForSeconds(1.0f);
        AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
        if (holder && holder->showBanner == ShowBannerEnum::showBanner) RequestBanner();
        // RequestBanner catches its own failures, so a live view is the sign that it worked.
        // Without one the loop tries again a second later.
        if (liveBanner()) co_return;
    }
}

void IntitializeAdmobAds_WQ::RequestBanner() {
    try {
        AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
        // Thrown to reach the catch below, so a missing holder is logged like a network failure
        // and BannerRoutine goes on.
        if (!holder) throw std::runtime_error("no ad holder for the banner's settings");
        const BannerSize size = holder->bannerType == BannerType::Simple_Banner ? BannerSize::Standard : BannerSize::Smart;
        bannerView = FirstAdNetwork::CreateBanner(holder->admobBanner, size, holder->adsPosition);
        // Set before LoadAd, so no event of the load can be missed.
        bannerView.get()->onEvent = [](AdEvent e, const AdEventInfo& info) { logEvent("banner", e, info); };
        // Child-directed like every other request: this is a children's game.
        bannerView.get()->LoadAd(ChildDirectedRequest());
        bannerView.get()->Show();
    } catch (const std::exception& e) {
        Log::warning(std::string("Exception in requestion banner with msseage ") + e.what());
    }
}

void IntitializeAdmobAds_WQ::SetUpInterstitial() {
    AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
    interstitial = FirstAdNetwork::CreateInterstitial(holder ? holder->admobInterstial : std::string());
    Handle<IntitializeAdmobAds_WQ> self = this;
    // The handler stays on the static ad after the component is gone, hence the handle. It is
    // attached before the first load below.
    interstitial.get()->onEvent = [self](AdEvent e, const AdEventInfo& info) {
        logEvent("interstitial", e, info);
        // Other events are logged and go no further; the two left both mean that the ad is over.
        if (e != AdEvent::Closed && e != AdEvent::FailedToShow) return;
        AudioListener::pause = false;  // the pause ends with the ad
        // An ad that failed to show unlocks nothing, but it still gives the sound back and starts
        // the next load.
        if (e == AdEvent::Closed) InterstitialBasedItemsUnlocking_WQ::InterstitialEnded(AdNet::First);
        // The next ad is requested as soon as this one ends. With no component left, the static ad
        // is loaded directly with the same request.
        if (IntitializeAdmobAds_WQ* me = self.get())
            me->LoadInterstitialAd();
        else if (interstitial.get())
            interstitial.get()->LoadAd(ChildDirectedRequest());
    };
    interstitial.get()->LoadAd(ChildDirectedRequest());
}

void IntitializeAdmobAds_WQ::SetUpRewarded() {
    rewardBasedVideo = FirstAdNetwork::Rewarded();
    Handle<IntitializeAdmobAds_WQ> self = this;
    rewardBasedVideo.get()->onEvent = [self](AdEvent e, const AdEventInfo& info) {
        switch (e) {
            // Earned closes the pending request, so a Closed that follows finds nothing to end. If
            // Closed comes first, Ended merely starts a grace period, and a reward arriving within
            // it still counts.
            case AdEvent::Rewarded:
                guarded([&] {
                    RewardMessages::Earned(AdNet::First);
                    Log::info("first ad network rewarded: " + std::to_string(info.amount) + " " + info.type);
                    if (IntitializeAdmobAds_WQ* me = self.get()) me->LoadRewardBasedVideo();
                });
                break;
            // Ended acts only while a shown video of this network still owes its outcome, so a
            // failed load in the background sends no message.
            case AdEvent::FailedToLoad:
                guarded([&] {
                    RewardMessages::Ended(AdNet::First);
                    Log::info("first ad network rewarded video failed to load: " + info.message);
                });
                break;
            case AdEvent::Closed:
            case AdEvent::FailedToShow:
                logEvent("rewarded video", e, info);
                // The sound returns at once, while the failure message waits for the grace period
                // to run out.
                AudioListener::pause = false;
                RewardMessages::Ended(AdNet::First);
                break;
            default:
                logEvent("rewarded video", e, info);
                break;
        }
    };
    // The first load, after the handler is in place; later ones follow a reward or an outside
    // call.
    LoadRewardBasedVideo();
}

bool IntitializeAdmobAds_WQ::IsInterstitialReady() {
    FirstNetworkInterstitial* i = interstitial.get().get();
    if (!i) return false;  // not initialised yet: a plain no
    if (i->IsLoaded()) return true;
    LoadInterstitialAd();
    return false;
}

void IntitializeAdmobAds_WQ::ShowInterstitial() {
    if (FirstNetworkInterstitial* i = interstitial.get().get()) i->Show();
}

// Unlike IsInterstitialReady, a no here starts no load; that takes a call to LoadRewardBasedVideo.
bool IntitializeAdmobAds_WQ::HasRewardedAvaiable() {
    FirstNetworkRewarded* r = rewardBasedVideo.get().get();
    return r && r->IsLoaded();
}

void IntitializeAdmobAds_WQ::ShowRewardedAds() {
    // RewardMessages ignores the outcome unless Showing(AdNet::First) has opened a request, and
    // that is not done here.
    if (FirstNetworkRewarded* r = rewardBasedVideo.get().get()) r->Show();
}

void IntitializeAdmobAds_WQ::LoadRewardBasedVideo() {
    guarded([] {
        FirstNetworkRewarded* r = rewardBasedVideo.get().get();
        if (!r) return;
        AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
        // The unit id goes with each load, so a changed holder setting takes effect at the next
        // one. The interstitial's id is fixed when it is created.
        r->LoadAd(ChildDirectedRequest(), holder ? holder->admobRewarded : std::string());
    });
}

void IntitializeAdmobAds_WQ::LoadInterstitialAd() {
    if (FirstNetworkInterstitial* i = interstitial.get().get()) i->LoadAd(ChildDirectedRequest());
}

void IntitializeAdmobAds_WQ::ShowBanner() {
    guarded([] {
        if (FirstNetworkBanner* b = liveBanner()) b->Show();
    });
}

void IntitializeAdmobAds_WQ::HideBanner() {
    // A hidden banner is still live, so ShowBanner can bring it back and BannerRoutine makes no
    // second one.
    if (FirstNetworkBanner* b = liveBanner()) b->Hide();
}

void IntitializeAdmobAds_WQ::DestoryBanner() {
    guarded([] {
        // After this liveBanner() gives null, so ShowBanner and HideBanner do nothing until
        // RequestBanner stores a new view.
        if (FirstNetworkBanner* b = liveBanner()) b->Destroy();
    });
}

bool IntitializeAdmobAds_WQ::FirstInterstitialReady() {
    IntitializeAdmobAds_WQ* me = _instance.get();
    // Passes on the side effect too: a no from a component whose ad is set up has also started a
    // load.
    return me && me->IsInterstitialReady();
}

void IntitializeAdmobAds_WQ::FirstShowInterstitial() {
    if (IntitializeAdmobAds_WQ* me = _instance.get()) me->ShowInterstitial();
}

bool IntitializeAdmobAds_WQ::FirstRewardedLoaded() {
    IntitializeAdmobAds_WQ* me = _instance.get();
    return me && me->HasRewardedAvaiable();
}

void IntitializeAdmobAds_WQ::FirstShowRewarded() {
    if (IntitializeAdmobAds_WQ* me = _instance.get()) me->ShowRewardedAds();
}

void IntitializeAdmobAds_WQ::FirstLoadRewarded() {
    if (IntitializeAdmobAds_WQ* me = _instance.get()) me->LoadRewardBasedVideo();
}

PW_REGISTER(IntitializeAdmobAds_WQ) {
    t.method("ShowInterstitial", &IntitializeAdmobAds_WQ::ShowInterstitial)
        .method("ShowRewardedAds", &IntitializeAdmobAds_WQ::ShowRewardedAds)
        .method("LoadRewardBasedVideo", &IntitializeAdmobAds_WQ::LoadRewardBasedVideo)
        .method("RequestBanner", &IntitializeAdmobAds_WQ::RequestBanner)
        .method("LoadInterstitialAd", &IntitializeAdmobAds_WQ::LoadInterstitialAd)
        .method("ShowBanner", &IntitializeAdmobAds_WQ::ShowBanner)
        .method("HideBanner", &IntitializeAdmobAds_WQ::HideBanner)
        .method("DestoryBanner", &IntitializeAdmobAds_WQ::DestoryBanner)
        .routine("BannerRoutine", &IntitializeAdmobAds_WQ::BannerRoutine)
        // No ready tests here: they are network calls and would land in the service log.
        .state("bannerView", [](const IntitializeAdmobAds_WQ&) {
            // Read directly and not through liveBanner(), so a destroyed view is reported as
            // destroyed and not as null.
            const auto& b = IntitializeAdmobAds_WQ::bannerView.get();
            if (!b) return nlohmann::json(nullptr);
            return nlohmann::json{{"unit", b->unitId()}, {"destroyed", b->isDestroyed()}, {"visible", b->isVisible()}};
        })
        .state("interstitial", [](const IntitializeAdmobAds_WQ&) {
            const auto& i = IntitializeAdmobAds_WQ::interstitial.get();
            return i ? nlohmann::json{{"unit", i->unitId()}} : nlohmann::json(nullptr);
        })
        .state("rewardBasedVideo", [](const IntitializeAdmobAds_WQ&) {
            const auto& r = IntitializeAdmobAds_WQ::rewardBasedVideo.get();
            return r ? nlohmann::json{{"unit", r->unitId()}} : nlohmann::json(nullptr);
        })
        .state("_instance", [](const IntitializeAdmobAds_WQ&) { return WriteCtx{}.ref(IntitializeAdmobAds_WQ::_instance.get()); });
}

}  // namespace pw
