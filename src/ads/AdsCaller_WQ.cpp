/*
 * Turns an ad request into a walk over the ad networks that stops at the first one with an ad
 * ready. With the remote setting showAds off, the request goes straight to the first network.
 * Otherwise CheckInternetConnectivity_WQ is asked, and its answer leads through InternetResponce
 * to a placement and from there to one of the chains. AssignAdIds_WQ holds what requests share:
 * the default sequence numbers and the two counters that alternate placements and networks.
 */
#include "ads/AdsCaller_WQ.h"

#include <stdexcept>

#include "ads/AssignAdIds_WQ.h"
#include "ads/CheckInternetConnectivity_WQ.h"
#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/services/Application.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ThirdAdNetwork.h"
#include "platform/storage/PlayerPrefs.h"

namespace pw {

namespace {

bool firstReady() { return IntitializeAdmobAds_WQ::FirstInterstitialReady(); }
void showFirst() { IntitializeAdmobAds_WQ::FirstShowInterstitial(); }
bool secondReady() { return SecondAdNetwork::IsReady(""); }
// The result is not awaited for the ad itself; it only ends the audio pause with the ad.
void showSecond() {
    SecondAdNetwork::Show("", [](ShowResult) { AudioListener::pause = false; });
}
bool thirdPreloaded() { return ThirdAdNetwork::HasPreloadedInterstitial(); }
void showThird() { ThirdAdNetwork::ShowInterstitial(); }
void preloadThird() { ThirdAdNetwork::PreloadInterstitial(); }

// The catch-all: a fault ends the step it happened in. The report hook sits in the shell, above
// this layer, and keeps nothing, so the fault goes to the log with the hook's context instead.
template <class F> void guarded(F&& f) {
    // A return inside f ends only f, which is how a chain stops at the first network that is
    // ready.
    try {
        f();
    } catch (const std::exception& e) {
        Log::warning(std::string("AdsCaller_WQ: ") + e.what() + " (function not set)");
    }
}

// The holder's stored choice of a placement, its own field as the default.
int storedChoice(const char* key, int AssignAdIds_WQ::*field) {
    // Without a holder the default is 0, but a number stored under the key still wins.
    AssignAdIds_WQ* h = AssignAdIds_WQ::instance.get();
    return PlayerPrefs::GetInt(key, h ? h->*field : 0);
}

}  // namespace

// With showAds off, no connectivity check is made, and AdsType and oneToOne keep the values of an
// earlier request.
void AdsCaller_WQ::CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne) {
    if (!RemoteSettings::GetBool("showAds", false)) {
        CallStaticAd();
        return;
    }
    if (Application::internetReachability() == NetworkReachability::NotReachable) return;
    CheckInternetConnectivity_WQ* check = CheckInternetConnectivity_WQ::_instance.get();
    if (!check) {
        Log::warning("AdsCaller_WQ on '" + name() + "': no internet check in the scene; the ad request is dropped");
        return;
    }
    // The placement belongs to the request the check accepts: one refused while another ping
    // runs must not change what the running one serves.
    Handle<AdsCaller_WQ> self = this;
    // The callback holds a Handle and not a plain this, because the answer may come after the
    // component is gone; get() then gives null and the answer is dropped.
    check->CheckInternetConnection([self, adspref, tempOneToOne](bool resp, std::shared_ptr<Ping> ping) {
        AdsCaller_WQ* me = self.get();
        if (!me) return;
        me->AdsType = adspref;
        me->oneToOne = tempOneToOne;
        me->InternetResponce(resp, std::move(ping));
    });
}

// showAds is read again, as it may have changed while the check ran. The counter goes up after the
// ad is chosen, so CallingToAds sees the value left by earlier requests. A negative answer leaves
// the counter alone and tries only the first network.
void AdsCaller_WQ::InternetResponce(bool resp, std::shared_ptr<Ping>) {
    if (resp) {
        if (RemoteSettings::GetBool("showAds", false))
            CallingToAds();
        else
            CallStaticAd();
        if (AssignAdIds_WQ* h = AssignAdIds_WQ::instance.get()) ++h->interAdsCounter;
    } else {
        guarded([] {
            if (firstReady()) showFirst();
        });
    }
}

void AdsCaller_WQ::CallingToAds() {
    if (AdsType == Adspref::JustStatic) {
        CallStaticAd();
        return;
    }
    // Here the counter replaces the requested placement: 0 gives Menu, 1 gives Selection, 2 gives
    // Menu again. Without a holder it counts as 1, so the result is Selection each time.
    if (oneToOne) {
        AssignAdIds_WQ* h = AssignAdIds_WQ::instance.get();
        const int counter = h ? h->interAdsCounter : 1;
        AdsType = counter % 2 != 0 ? Adspref::Selection : Adspref::Menu;
    }
    CallAds();
}

void AdsCaller_WQ::CallStaticAd() {
    guarded([] {
        if (firstReady()) showFirst();
    });
}

void AdsCaller_WQ::CallAds() {
    // Only Selection uses its stored number to pick a chain; the other three placements ignore
    // theirs and rotate. JustStatic has no case, since CallingToAds deals with it before coming
    // here.
    switch (AdsType) {
        case Adspref::Menu:
            CallAdsForMainMenu(storedChoice("menu_ads_sequence", &AssignAdIds_WQ::menu_ads_sequence));
            break;
        case Adspref::Selection:
            CallAdsForSelection(storedChoice("selection_ads_sequence", &AssignAdIds_WQ::selection_ads_sequence));
            break;
        case Adspref::GameEnd:
            CallAdsForGameEnd(storedChoice("gameEnd_ads_sequence", &AssignAdIds_WQ::gameEnd_ads_sequence));
            break;
        case Adspref::GamePause:
            CallAdsForGamePause(storedChoice("pause_ads_sequence", &AssignAdIds_WQ::pause_ads_sequence));
            break;
        default:
            break;
    }
}

void AdsCaller_WQ::CallAdsForSelection(int sequenceIndex) {
    // 0 and 3 both begin with the first network and differ in which network comes second. A number
    // outside 0 to 3 shows nothing.
    switch (sequenceIndex) {
        case 0: FirstNetworkChain(); break;
        case 1: SecondNetworkChain(); break;
        case 2: ThirdNetworkChain(); break;
        case 3: FourthChain(); break;
        default: break;
    }
}

void AdsCaller_WQ::CallAdsForMainMenu(int) { rotation(); }
void AdsCaller_WQ::CallAdsForGameEnd(int) { rotation(); }
void AdsCaller_WQ::CallAdsForGamePause(int) { rotation(); }

void AdsCaller_WQ::rotation() {
    AssignAdIds_WQ* h = AssignAdIds_WQ::instance.get();
    if (!h) {
        Log::warning("AdsCaller_WQ on '" + name() + "': no ad holder; no network to rotate to");
        return;
    }
    // Raised before the test: from 0, the first call makes it 1 and starts with the third network,
    // the next makes it 2 and starts with the second. Menu, game end and pause share this counter,
    // so they take turns together.
    ++h->videoAdsCounter;
    if (h->videoAdsCounter % 2 != 0)
        ThirdNetworkChain();
    else
        SecondNetworkChain();
}

void AdsCaller_WQ::FirstNetworkChain() {
    guarded([] {
        if (firstReady()) return showFirst();
        if (thirdPreloaded()) return showThird();
        // The preload is not waited for: the chain goes on to the second network without asking
        // the third again, so what it loads serves a later request.
        preloadThird();
        if (secondReady()) showSecond();
    });
}

void AdsCaller_WQ::SecondNetworkChain() {
    guarded([] {
        if (secondReady()) return showSecond();
        if (firstReady()) return showFirst();
        if (thirdPreloaded()) return showThird();
        preloadThird();
    });
}

void AdsCaller_WQ::ThirdNetworkChain() {
    guarded([] {
        if (thirdPreloaded()) return showThird();
        // Requested ahead of the fallbacks, so a miss here starts a preload even when another
        // network then shows its ad.
        preloadThird();
        if (firstReady()) return showFirst();
        if (secondReady()) showSecond();
    });
}

void AdsCaller_WQ::FourthChain() {
    guarded([] {
        if (firstReady()) return showFirst();
        if (secondReady()) return showSecond();
        if (thirdPreloaded()) return showThird();
        // Reached only when none of the three networks had an ad ready, as in SecondNetworkChain.
        preloadThird();
    });
}

PW_REGISTER(AdsCaller_WQ) {
    t.field("AdsType", &AdsCaller_WQ::AdsType)
        .field("oneToOne", &AdsCaller_WQ::oneToOne)
        .method("CallingToAds", &AdsCaller_WQ::CallingToAds)
        .method("CallStaticAd", &AdsCaller_WQ::CallStaticAd)
        .method("CallAds", &AdsCaller_WQ::CallAds)
        .method("CallAdsForSelection", &AdsCaller_WQ::CallAdsForSelection)
        .method("CallAdsForMainMenu", &AdsCaller_WQ::CallAdsForMainMenu)
        .method("CallAdsForGameEnd", &AdsCaller_WQ::CallAdsForGameEnd)
        .method("CallAdsForGamePause", &AdsCaller_WQ::CallAdsForGamePause);
}

}  // namespace pw
