/*
 * Turns an unlock request into an interstitial and the end of that interstitial into an
 * "AdWatched" call on the overlay that asked. A request passes the reachability test and the ping
 * check, then InternetResponce picks either the full choice of networks or the first network
 * alone. The try methods call Showing just before they show an ad, which records the network and
 * the receiver in g_shown. InterstitialEnded later matches the ended network against that record
 * and clears it. One record exists at a time, and a new Showing replaces it.
 */
#include "ads/InterstitialBasedItemsUnlocking_WQ.h"

#include <optional>

#include "ads/AdFaults.h"
#include "ads/AssignAdIds_WQ.h"
#include "ads/CheckInternetConnectivity_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/ThirdAdNetwork.h"
#include "platform/services/Toast.h"

namespace pw {

Handle<InterstitialBasedItemsUnlocking_WQ> InterstitialBasedItemsUnlocking_WQ::instance;
Handle<GameObject> InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter;
RunStatic<bool> InterstitialBasedItemsUnlocking_WQ::oneToOne{false};

namespace {

// The interstitial the unlock request showed, and the overlay that asked for it.
struct Shown {
    AdNet net = AdNet::First;
    // Copied when the ad goes up, so an overlay that asks while it is on screen does not take over
    // its reward.
    Handle<GameObject> receiver;
};
RunStatic<std::optional<Shown>> g_shown;

bool reachable() { return Application::internetReachability() != NetworkReachability::NotReachable; }

// Any result other than Failed counts as a watched ad. A failure drops the record without a
// reward, but only if the record belongs to the second network.
void secondNetworkResult(ShowResult result) {
    Toast::Show(std::string("Interstitial unlock: second network says ") + showResultName(result), true);
    if (result == ShowResult::Failed) {
        if (g_shown->has_value() && g_shown->value().net == AdNet::Second) g_shown = std::nullopt;
        return;
    }
    InterstitialBasedItemsUnlocking_WQ::InterstitialEnded(AdNet::Second);
}

}  // namespace

void InterstitialBasedItemsUnlocking_WQ::Awake() {
    if (InterstitialBasedItemsUnlocking_WQ* first = instance.get(); first && first != this) {
        Destroy(this);
        return;
    }
    instance = this;
}

// Has to run before the network's own show call, because an end reported during that call would
// otherwise find no record and pay nothing.
void InterstitialBasedItemsUnlocking_WQ::Showing(AdNet n) { g_shown = Shown{n, callBackObjectForInter}; }

void InterstitialBasedItemsUnlocking_WQ::InterstitialEnded(AdNet n) {
    if (!g_shown->has_value() || g_shown->value().net != n) return;  // a pacing ad, or nothing asked
    Handle<GameObject> to = g_shown->value().receiver;
    // Cleared before the messages go out, so a repeated end event pays nothing more and a request
    // started by a handler keeps its own record.
    g_shown = std::nullopt;
    if (GameObject* g = to.get())
        for (Component* c : std::vector<Component*>(g->components())) callMethod(c, "AdWatched", {}, "unlock message");
}

// True from Showing until the matching end, or until the second network reports a failure.
bool InterstitialBasedItemsUnlocking_WQ::pending() { return g_shown->has_value(); }

void InterstitialBasedItemsUnlocking_WQ::CallAdToUnockItem() {
    droppingFaults("InterstitialBasedItemsUnlocking_WQ.CallAdToUnockItem", [this] {
        if (!reachable()) {
            Toast::Show("Sorry,No Internet Connection", true);
            return;
        }
        CheckInternetConnectivity_WQ* check = CheckInternetConnectivity_WQ::_instance.get();
        if (!check) {
            Log::warning("InterstitialBasedItemsUnlocking_WQ: no CheckInternetConnectivity_WQ, the unlock request is dropped");
            return;
        }
        // The answer can come after this component is destroyed, so the lambda holds a handle and
        // looks it up instead of keeping a bare pointer.
        Handle<InterstitialBasedItemsUnlocking_WQ> self = this;
        // When the checker refuses, the lambda never runs and this request ends without an ad.
        check->CheckInternetConnection([self](bool resp, std::shared_ptr<Ping> ping) {
            if (InterstitialBasedItemsUnlocking_WQ* u = self.get()) u->InternetResponce(resp, std::move(ping));
        });
    });
}

void InterstitialBasedItemsUnlocking_WQ::InternetResponce(bool resp, std::shared_ptr<Ping>) {
    // A slow or failed ping, or showAds being off or not set, leaves only the first network, and
    // only if its ad is already loaded.
    if (resp && RemoteSettings::GetBool("showAds", false)) {
        CallingToAds();
        return;
    }
    if (IntitializeAdmobAds_WQ::FirstInterstitialReady()) {
        Showing(AdNet::First);
        IntitializeAdmobAds_WQ::FirstShowInterstitial();
    }
}

void InterstitialBasedItemsUnlocking_WQ::CallingToAds() {
    droppingFaults("InterstitialBasedItemsUnlocking_WQ.CallingToAds", [this] {
        AssignAdIds_WQ* holder = AssignAdIds_WQ::instance.get();
        if (!holder) {
            Log::warning("InterstitialBasedItemsUnlocking_WQ: no AssignAdIds_WQ, the unlock request is dropped");
            return;
        }
        // Without oneToOne the first network always leads. With it, an odd interAdsCounter such as
        // 1 also gives the first network, while an even one such as 2 goes on to the other two.
        // The counter is only read here.
        if (!oneToOne || holder->interAdsCounter % 2 != 0) {
            firstNetworkChain();
            return;
        }
        // Starting from 0, the first pass leads with the third network, the next (1) with the
        // second, then (2) the third again.
        if (videoInterstitialCounter % 2 != 0) secondNetworkChain();
        else thirdNetworkChain();
        // Counts passes rather than ads shown, so the lead changes even when no network had an ad.
        ++videoInterstitialCounter;
    });
}

void InterstitialBasedItemsUnlocking_WQ::AdCallbackhanler(ShowResult result) { secondNetworkResult(result); }

bool InterstitialBasedItemsUnlocking_WQ::tryFirst() {
    if (!IntitializeAdmobAds_WQ::FirstInterstitialReady()) return false;  // which starts a load
    Showing(AdNet::First);
    IntitializeAdmobAds_WQ::FirstShowInterstitial();
    return true;
}

bool InterstitialBasedItemsUnlocking_WQ::trySecond() {
    if (!SecondAdNetwork::IsReady("")) return false;
    Showing(AdNet::Second);
    Handle<InterstitialBasedItemsUnlocking_WQ> self = this;
    SecondAdNetwork::Show("", [self](ShowResult r) {
        // If the component is gone, the free function still handles the result, so the record is
        // settled and the overlay gets its reward.
        if (InterstitialBasedItemsUnlocking_WQ* u = self.get()) u->AdCallbackhanler(r);
        else secondNetworkResult(r);
    });
    return true;
}

bool InterstitialBasedItemsUnlocking_WQ::tryThird() {
    if (ThirdAdNetwork::HasPreloadedInterstitial()) {
        Showing(AdNet::Third);
        ThirdAdNetwork::ShowInterstitial();
        return true;
    }
    // Nothing is ready now, so a preload is started for a later request, and false lets the chain
    // move on.
    ThirdAdNetwork::PreloadInterstitial();
    return false;
}

// Each chain stops at the first network that shows an ad; here the order is first, second, third.
// If none has one, nothing is recorded and no reward follows.
void InterstitialBasedItemsUnlocking_WQ::firstNetworkChain() {
    if (tryFirst() || trySecond()) return;
    tryThird();
}

void InterstitialBasedItemsUnlocking_WQ::secondNetworkChain() {
    if (trySecond() || tryThird()) return;
    tryFirst();
}

// Falls back to the second network before the first, so the network that leads the other requests
// comes last.
void InterstitialBasedItemsUnlocking_WQ::thirdNetworkChain() {
    if (tryThird() || trySecond()) return;
    tryFirst();
}

PW_REGISTER(InterstitialBasedItemsUnlocking_WQ) {
    t.field("videoInterstitialCounter", &InterstitialBasedItemsUnlocking_WQ::videoInterstitialCounter)
        .method("CallAdToUnockItem", &InterstitialBasedItemsUnlocking_WQ::CallAdToUnockItem)
        .method("CallingToAds", &InterstitialBasedItemsUnlocking_WQ::CallingToAds)
        .state("instance", [](const InterstitialBasedItemsUnlocking_WQ& u) {
            // True only on the component that was kept as the shared instance.
            return InterstitialBasedItemsUnlocking_WQ::instance.get() == &u;
        })
        .state("callBackObjectForInter", [](const InterstitialBasedItemsUnlocking_WQ&) {
            GameObject* g = InterstitialBasedItemsUnlocking_WQ::callBackObjectForInter.get();
            return g ? g->name : std::string();
        })
        .state("oneToOne", [](const InterstitialBasedItemsUnlocking_WQ&) { return InterstitialBasedItemsUnlocking_WQ::oneToOne.get(); })
        .state("unlockPending", [](const InterstitialBasedItemsUnlocking_WQ&) { return InterstitialBasedItemsUnlocking_WQ::pending(); });
}

}  // namespace pw
