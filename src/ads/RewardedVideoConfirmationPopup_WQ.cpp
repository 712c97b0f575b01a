/*
 * Passes the tap on the watch button to the dispatcher, and finds a popup for buttons that have
 * none wired. The popup does not know who asked: AskFor stores the receiver before it shows the
 * popup, and ShowRewardedAd relies on that.
 */
#include "ads/RewardedVideoConfirmationPopup_WQ.h"

#include "ads/AdFaults.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/core/Registry.h"

namespace pw {

void RewardedVideoConfirmationPopup_WQ::Start() { gameObject()->SetActive(false); }

void RewardedVideoConfirmationPopup_WQ::ShowRewardedAd() {
    reportingFaults("RewardedVideoConfirmationPopup_WQ.ShowRewardedAd", [this] {
        // The search runs only while the field is unset; its result is kept for later taps.
        if (!watchVideoScript) watchVideoScript = FindObjectOfType<WatchRewardedVideoAd_WQ>();
        if (!watchVideoScript) {
            Log::warning("RewardedVideoConfirmationPopup_WQ on '" + name() + "': no WatchRewardedVideoAd_WQ in the scene");
            return;
        }
        watchVideoScript->CallRewardedAd();
    });
}

GameObject* RewardedVideoConfirmationPopup_WQ::sceneDefault(const Component* button) {
    // Inactive objects are included because Start hides the popup. The scene comparison keeps a
    // button from taking the popup of another loaded scene.
    for (RewardedVideoConfirmationPopup_WQ* p : FindObjectsOfType<RewardedVideoConfirmationPopup_WQ>(true))
        if (p->gameObject()->scene() == button->gameObject()->scene()) return p->gameObject();
    Log::error(button->typeName() + " on '" + button->name() +
               "': showPopup is set but no confirmationPopup is wired and the scene has no RewardedVideoConfirmationPopup_WQ");
    return nullptr;
}

PW_REGISTER(RewardedVideoConfirmationPopup_WQ) {
    t.field("watchVideoScript", &RewardedVideoConfirmationPopup_WQ::watchVideoScript)
        .method("ShowRewardedAd", &RewardedVideoConfirmationPopup_WQ::ShowRewardedAd);
}

}  // namespace pw
