/*
 * Carries a rewarded-video request from the tap to the network's answer. AskFor stores the
 * receiver and shows the popup or calls CallRewardedAd; request() has the connection checked, and
 * InternetResponce then chooses between the configured chain and the first network alone. A chain
 * tries the networks in its own order until one shows a video. RewardMessages::Showing comes
 * before each show, so the later answer finds its request. The receiver and the current dispatcher
 * are static and shared by all dispatchers.
 */
#include "ads/WatchRewardedVideoAd_WQ.h"

#include <stdexcept>

#include "ads/AdFaults.h"
#include "ads/AssignAdIds_WQ.h"
#include "ads/CheckInternetConnectivity_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "ads/RewardMessages.h"
#include "platform/core/Registry.h"
#include "platform/services/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/ThirdAdNetwork.h"
#include "platform/services/Toast.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

// Handles rather than raw pointers, since either object may be gone by the time it is looked up.
Handle<GameObject> WatchRewardedVideoAd_WQ::callBackObject;
Handle<WatchRewardedVideoAd_WQ> WatchRewardedVideoAd_WQ::instance;

namespace {

bool reachable() { return Application::internetReachability() != NetworkReachability::NotReachable; }

void toast(const char* text) { Toast::Show(text, true); }

// The second network's answer for a rewarded video; it may come after the dispatcher is gone.
void secondNetworkResult(ShowResult result) {
    // A failure here is final, so it goes to Failed and is reported at once, not to Ended, which
    // first waits for a late reward.
    switch (result) {
        case ShowResult::Failed:
            RewardMessages::Failed(AdNet::Second);
            toast("Rewarded Ad Failed");
            break;
        case ShowResult::Skipped:
            RewardMessages::Skipped(AdNet::Second);
            break;
        case ShowResult::Finished:
            RewardMessages::Earned(AdNet::Second);
            break;
    }
}

}  // namespace

void WatchRewardedVideoAd_WQ::Start() { instance = this; }

void WatchRewardedVideoAd_WQ::AskFor(GameObject* receiver, bool showPopup, GameObject* popup, const std::string& where) {
    reportingFaults(where, [&] {
        // Tested before the receiver is stored, so a tap without a connection leaves the previous
        // receiver in place.
        if (Application::internetReachability() == NetworkReachability::NotReachable) {
            Toast::Show("No, Network Available", true);
            return;
        }
        // Must be set before the popup appears: its watch button calls CallRewardedAd, which takes
        // no receiver.
        callBackObject = receiver;
        if (showPopup) {
            if (!popup) throw std::runtime_error("no confirmation popup");
            popup->SetActive(true);
        } else {
            if (!instance) throw std::runtime_error("no rewarded-video dispatcher");
            instance->CallRewardedAd();
        }
    });
}

void WatchRewardedVideoAd_WQ::CallRewardedAd() {
    reportingFaults("WatchRewardedVideoAd_WQ.CallRewardedAd", [this] { request(); });
}

void WatchRewardedVideoAd_WQ::request() {
    AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
    if (!holder) {
        Log::warning("WatchRewardedVideoAd_WQ: no AssignAdIds_WQ, the rewarded request is dropped");
        return;
    }
    // Testing bypasses the connection check, the "showAds" setting and the stored sequence, and
    // starts with the second network.
    if (holder->TestingInEditor) {
        secondNetworkChain();
        return;
    }
    // Turns away a device that is plainly offline before the longer check, whose answer comes
    // through a callback.
    if (!reachable()) {
        toast("Sorry,No Internet Connection");
        return;
    }
    CheckInternetConnectivity_WQ* check = CheckInternetConnectivity_WQ::_instance.get();
    if (!check) {
        Log::warning("WatchRewardedVideoAd_WQ: no CheckInternetConnectivity_WQ, the rewarded request is dropped");
        return;
    }
    // The component may be destroyed before the answer comes. The handle then yields null and the
    // request ends quietly.
    Handle<WatchRewardedVideoAd_WQ> self = this;
    check->CheckInternetConnection([self](bool resp, std::shared_ptr<Ping> ping) {
        if (WatchRewardedVideoAd_WQ* d = self.get()) d->InternetResponce(resp, std::move(ping));
    });
}

void WatchRewardedVideoAd_WQ::InternetResponce(bool resp, std::shared_ptr<Ping>) {
    // Both conditions are needed for the configured chain, and a missing "showAds" counts as off.
    // A failed check toasts and still tries the first network; a good check with "showAds" off
    // tries it without a toast, unless the connection has dropped meanwhile.
    if (resp && RemoteSettings::GetBool("showAds", false)) {
        CallToRewardedAd();
        return;
    }
    if (!resp) toast("Sorry, Internet Seems to be slow.");
    else if (!reachable()) {
        toast("Sorry,No Internet Connection");
        return;
    }
    firstNetworkOnly();
}

// Shows a loaded video or starts loading one; the other networks are not tried.
void WatchRewardedVideoAd_WQ::firstNetworkOnly() {
    // No failure message here: without a video the child just sees nothing happen.
    if (IntitializeAdmobAds_WQ::FirstRewardedLoaded()) {
        RewardMessages::Showing(AdNet::First);
        IntitializeAdmobAds_WQ::FirstShowRewarded();
    } else {
        IntitializeAdmobAds_WQ::FirstLoadRewarded();
    }
}

void WatchRewardedVideoAd_WQ::CallToRewardedAd() {
    AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
    const int fallback = holder ? holder->rewarded_ads_sequence : 0;
    if (!holder) Log::warning("WatchRewardedVideoAd_WQ: no AssignAdIds_WQ, \"rewarded_ads_sequence\" defaults to 0");
    // The stored value wins over the holder's; with neither, 0 selects the chain that starts with
    // the first network.
    rewardedAdsSequence = PlayerPrefs::GetInt("rewarded_ads_sequence", fallback);
    switch (rewardedAdsSequence) {
        case 10: RewardedVideoChangingLoop(); break;
        case 0: firstNetworkChain(); break;
        case 1:
        case 3: secondNetworkChain(); break;
        case 2: thirdNetworkChain(); break;
        default: break;  // no network at all, and nothing said
    }
}

// Starting from 0, three requests take the count to 1 (second network), 2 (third network) and 3,
// which is reset to 0 and uses the first. The count moves on even if the chosen chain falls back
// to another network or shows nothing.
void WatchRewardedVideoAd_WQ::RewardedVideoChangingLoop() {
    ++rewardedVideoCount;
    if (rewardedVideoCount == 1) secondNetworkChain();
    else if (rewardedVideoCount == 2) thirdNetworkChain();
    else if (rewardedVideoCount >= 3) {
        rewardedVideoCount = 0;
        firstNetworkChain();
    } else if (rewardedVideoCount == 0) {
        // Reached only if the field held -1 before the increment.
        firstNetworkChain();
    }
}

void WatchRewardedVideoAd_WQ::AdCallbackhanler(ShowResult result) { secondNetworkResult(result); }

bool WatchRewardedVideoAd_WQ::tryFirst() {
    if (IntitializeAdmobAds_WQ::FirstRewardedLoaded()) {
        // Announced before the show call, so that even an answer given during that call belongs to
        // a known request.
        RewardMessages::Showing(AdNet::First);
        IntitializeAdmobAds_WQ::FirstShowRewarded();
        return true;
    }
    // The load is for a later request; this one moves on to the next network without waiting.
    IntitializeAdmobAds_WQ::FirstLoadRewarded();
    return false;
}

bool WatchRewardedVideoAd_WQ::trySecond() {
    // Unlike the other two steps, this one starts no load when nothing is ready.
    if (!SecondAdNetwork::IsReady("rewardedVideo")) return false;
    RewardMessages::Showing(AdNet::Second);
    Handle<WatchRewardedVideoAd_WQ> self = this;
    SecondAdNetwork::Show("rewardedVideo", [self](ShowResult r) {
        // Both branches deliver the same result. The receiver is static, so the outcome still
        // reaches it after this dispatcher is gone.
        if (WatchRewardedVideoAd_WQ* d = self.get()) d->AdCallbackhanler(r);
        else secondNetworkResult(r);
    });
    return true;
}

bool WatchRewardedVideoAd_WQ::tryThird() {
    if (ThirdAdNetwork::IsRewardedReady()) {
        RewardMessages::Showing(AdNet::Third);
        ThirdAdNetwork::ShowRewarded();
        return true;
    }
    ThirdAdNetwork::LoadRewarded();
    return false;
}

void WatchRewardedVideoAd_WQ::noVideo() {
    RewardMessages::NoVideo();
    toast("Sorry,No Video Available");
}

// The || stops at the first step that shows a video, so the order of the calls is the fallback
// order. With only the second network ready, tryFirst starts a load, trySecond shows its video and
// tryThird is not called. Offline, the user gets a toast and the receiver no message.
void WatchRewardedVideoAd_WQ::firstNetworkChain() {
    if (!reachable()) return toast("Sorry,No Internet Connection");
    if (tryFirst() || trySecond() || tryThird()) return;
    noVideo();
}

void WatchRewardedVideoAd_WQ::secondNetworkChain() {
    // Needed here as well: the testing path in request() arrives without an earlier connection
    // test.
    if (!reachable()) return toast("Sorry,No Internet Connection");
    if (trySecond() || tryFirst() || tryThird()) return;
    noVideo();
}

void WatchRewardedVideoAd_WQ::thirdNetworkChain() {
    if (!reachable()) return toast("Sorry,No Internet Connection");
    if (tryThird() || trySecond() || tryFirst()) return;
    noVideo();
}

PW_REGISTER(WatchRewardedVideoAd_WQ) {
    t.field("rewardedAdsSequence", &WatchRewardedVideoAd_WQ::rewardedAdsSequence)
        .field("rewardedVideoCount", &WatchRewardedVideoAd_WQ::rewardedVideoCount)
        .method("CallRewardedAd", &WatchRewardedVideoAd_WQ::CallRewardedAd)
        .method("CallToRewardedAd", &WatchRewardedVideoAd_WQ::CallToRewardedAd)
        .method("RewardedVideoChangingLoop", &WatchRewardedVideoAd_WQ::RewardedVideoChangingLoop)
        .state("callBackObject", [](const WatchRewardedVideoAd_WQ&) {
            // The receiver may be unset or gone; the dump then shows an empty name.
            GameObject* g = WatchRewardedVideoAd_WQ::callBackObject.get();
            return g ? g->name : std::string();
        })
        .state("instance", [](const WatchRewardedVideoAd_WQ& w) { return WatchRewardedVideoAd_WQ::instance.get() == &w; })
        .state("outcomePending", [](const WatchRewardedVideoAd_WQ&) { return RewardMessages::pending(); });
}

}  // namespace pw
