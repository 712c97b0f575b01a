/*
 * Locks the parent until enough rewarded videos have been watched, with the progress kept as a
 * number in PlayerPrefs under the object's name. OnEnable turns the stored number into a locked or
 * open state, and VideoWatches applies one reward according to rewardedVideoType. Both use
 * showCount for the progress text, and an already earned unlock is reopened through VideoWatches
 * as well, so the popup is closed on that path too.
 */
#include "ads/DestroyableRewardedAdCaller_WQ.h"

#include "ads/AdFaults.h"
#include "ads/RewardedVideoConfirmationPopup_WQ.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/core/Registry.h"
#include "platform/services/Toast.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace pw {

void DestroyableRewardedAdCaller_WQ::Awake() {
    // A popup assigned in the scene wins; the default is looked up only when a popup is wanted and
    // none is set.
    if (showPopup && !confirmationPopup) confirmationPopup = RewardedVideoConfirmationPopup_WQ::sceneDefault(this);
}

void DestroyableRewardedAdCaller_WQ::OnEnable() {
    const int watched = PlayerPrefs::GetInt(name(), 0);
    // A stored 0 locks without a look at unLockOnVideoCount, so a limit of 0 still needs one
    // video, just like a limit of 1.
    if (watched == 0) {
        lock_.lock(this);
    } else if (rewardedVideoType != RewardedVideoType::VideoCountUnlock) {
        VideoWatches();
    } else {
        showCount(watched);
        if (watched >= unLockOnVideoCount) VideoWatches();
        else lock_.lock(this);
    }
}

// Only passes the request on: neither the lock nor the stored count changes until VideoWatches
// runs.
void DestroyableRewardedAdCaller_WQ::CallRewardedVideo() {
    WatchRewardedVideoAd_WQ::AskFor(gameObject(), showPopup, confirmationPopup.get(), "DestroyableRewardedAdCaller_WQ.CallRewardedVideo");
}

void DestroyableRewardedAdCaller_WQ::VideoWatches() {
    reportingFaults("DestroyableRewardedAdCaller_WQ.VideoWatches", [this] {
        switch (rewardedVideoType) {
            case RewardedVideoType::TempUnlock:
                lock_.unlock(this);
                break;
            case RewardedVideoType::PremanentUnlock:
                // Stored before the unlock, so if unlocking fails the reward is kept and the next
                // OnEnable tries again.
                PlayerPrefs::SetInt(name(), 1);
                lock_.unlock(this);
                break;
            case RewardedVideoType::VideoCountUnlock: {
                // With a limit of 3, the first video stores 1 and shows "1/3", the second stores 2
                // and shows "2/3", and the third stores 3 and unlocks without touching the text.
                const int watched = PlayerPrefs::GetInt(name(), 0) + 1;
                PlayerPrefs::SetInt(name(), watched);
                if (watched >= unLockOnVideoCount) lock_.unlock(this);
                else showCount(watched);
                break;
            }
        }
    });
    // The popup closes with the reward even if the unlock above tripped over bad scene data.
    if (showPopup)
        if (GameObject* popup = confirmationPopup.get()) popup->SetActive(false);
}

// A failed video stores nothing and leaves the lock as it was.
void DestroyableRewardedAdCaller_WQ::RewardedVideoFailed() { Toast::Show("Rewarded Video Ad Failed", true); }

void DestroyableRewardedAdCaller_WQ::showCount(int watched) {
    if (Text* t = textToShowCount.get()) t->text = std::to_string(watched) + "/" + std::to_string(unLockOnVideoCount);
    else Log::warning("DestroyableRewardedAdCaller_WQ on '" + name() + "': no textToShowCount for the video count");
}

PW_REGISTER(DestroyableRewardedAdCaller_WQ) { DestroyableRewardedAdCaller_WQ::reflect(t); }

// A static member rather than a free function, which gives the state reader below access to the
// private lock_.
void DestroyableRewardedAdCaller_WQ::reflect(TypeBuilder<DestroyableRewardedAdCaller_WQ>& t) {
    t.field("showPopup", &DestroyableRewardedAdCaller_WQ::showPopup)
        .field("confirmationPopup", &DestroyableRewardedAdCaller_WQ::confirmationPopup)
        .field("rewardedVideoType", &DestroyableRewardedAdCaller_WQ::rewardedVideoType)
        .field("unLockOnVideoCount", &DestroyableRewardedAdCaller_WQ::unLockOnVideoCount)
        .field("textToShowCount", &DestroyableRewardedAdCaller_WQ::textToShowCount)
        .method("CallRewardedVideo", &DestroyableRewardedAdCaller_WQ::CallRewardedVideo)
        .method("VideoWatches", &DestroyableRewardedAdCaller_WQ::VideoWatches)
        .method("RewardedVideoFailed", &DestroyableRewardedAdCaller_WQ::RewardedVideoFailed)
        .state("locked", [](const DestroyableRewardedAdCaller_WQ& d) { return d.lock_.locked(); });
}

}  // namespace pw
