/*
 * Lets each ad network be tried from a button, with each method working on its own and in any
 * order. Apart from the banner, an ad is shown only if its network reports one ready; otherwise
 * the tap does nothing. Results from the second network come back through callbacks, which turn
 * the sound on again.
 */
#include "ads/test.h"

#include "ads/IntitializeAdmobAds_WQ.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/services/ThirdAdNetwork.h"

namespace pw {

// Flips the panel held in adCaller between shown and hidden; no ad is requested. activeSelf is the
// panel's own flag, so the flip does not depend on whether its parents are active.
void test::TestInterstitial() {
    GameObject* panel = adCaller.get();
    if (!panel) {
        Log::warning("test on '" + name() + "': no panel set in adCaller");
        return;
    }
    panel->SetActive(!panel->activeSelf());
}

void test::ShowFirstInterstitial() {
    IntitializeAdmobAds_WQ* first = IntitializeAdmobAds_WQ::_instance.get();
    // Without an instance, or with no ad ready, the tap ends here without a log line.
    if (first && first->IsInterstitialReady()) first->ShowInterstitial();
}

void test::ShowFirstRewarded() {
    IntitializeAdmobAds_WQ* first = IntitializeAdmobAds_WQ::_instance.get();
    if (first && first->HasRewardedAvaiable()) first->ShowRewardedAds();
}

void test::ShowFirstBanner() {
    // The banner is requested without asking first whether one is ready.
    if (IntitializeAdmobAds_WQ* first = IntitializeAdmobAds_WQ::_instance.get()) first->ShowBanner();
}

void test::ShowThirdInterstitial() {
    if (ThirdAdNetwork::HasPreloadedInterstitial()) ThirdAdNetwork::ShowInterstitial();
}

void test::ShowThirdRewarded() {
    if (ThirdAdNetwork::IsRewardedReady()) ThirdAdNetwork::ShowRewarded();
}

void test::ShowSecondDefault() {
    // The callback touches only a static, so it needs no handle to this component. Every result is
    // treated alike.
    if (SecondAdNetwork::IsReady("")) SecondAdNetwork::Show("", [](ShowResult) { AudioListener::pause = false; });
}

void test::ShowSecondRewarded() {
    if (!SecondAdNetwork::IsReady("rewardedVideo")) return;
    // The ad can outlast this component, so the callback holds a handle and checks it before the
    // call.
    Handle<test> self = this;
    SecondAdNetwork::Show("rewardedVideo", [self](ShowResult r) {
        if (test* me = self.get()) me->AdCallbackhanler(r);
    });
}

void test::AdCallbackhanler(ShowResult result) {
    AudioListener::pause = false;  // the ad is over, whatever became of it
    // The result is only logged; Finished grants nothing here.
    switch (result) {
        case ShowResult::Failed: Log::info("Ad failed"); break;
        case ShowResult::Skipped: Log::info("Ad Skipped"); break;
        case ShowResult::Finished: Log::info("Ad Finished. Rewarding player..."); break;
    }
}

PW_REGISTER(test) {
    t.field("ext", &test::ext)
        .field("adCaller", &test::adCaller)
        .method("TestInterstitial", &test::TestInterstitial)
        .method("ShowFirstInterstitial", &test::ShowFirstInterstitial)
        .method("ShowFirstRewarded", &test::ShowFirstRewarded)
        .method("ShowFirstBanner", &test::ShowFirstBanner)
        .method("ShowThirdInterstitial", &test::ShowThirdInterstitial)
        .method("ShowThirdRewarded", &test::ShowThirdRewarded)
        .method("ShowSecondDefault", &test::ShowSecondDefault)
        .method("ShowSecondRewarded", &test::ShowSecondRewarded);
}

}  // namespace pw
