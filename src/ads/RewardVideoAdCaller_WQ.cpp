/*
 * Starts a rewarded-video request when its button is tapped and gives out the reward when the
 * answer comes back as a message. CallRewardedVideo hands this object to the dispatcher as the
 * receiver; a later VideoWatches leads through grantReward to grant, which finds the target
 * component and method by name at run time. Nothing about the request is kept here, so
 * RewardInteger and showPopup count as they stand when the reward arrives.
 */
#include "ads/RewardVideoAdCaller_WQ.h"

#include "ads/AdFaults.h"
#include "ads/RewardedVideoConfirmationPopup_WQ.h"
#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/core/Registry.h"

namespace pw {

void RewardVideoAdCaller_WQ::Awake() {
    // A wired popup is kept; only an unset one is filled in, so the request and the hiding after
    // the reward work on the same object.
    if (showPopup && !confirmationPopup) confirmationPopup = RewardedVideoConfirmationPopup_WQ::sceneDefault(this);
}

void RewardVideoAdCaller_WQ::CallRewardedVideo() {
    WatchRewardedVideoAd_WQ::AskFor(gameObject(), showPopup, confirmationPopup.get(), "RewardVideoAdCaller_WQ.CallRewardedVideo");
}

bool RewardVideoAdCaller_WQ::grant(GameObject* go, const char* type, const char* method) {
    Component* c = go ? go->GetComponent(type) : nullptr;
    if (!c) {
        Log::warning("RewardVideoAdCaller_WQ on '" + name() + "': no " + type + " to reward");
        return false;
    }
    const MethodInfo* m = c->typeInfo().method(method);
    // A routine is refused with the same warning as a missing method.
    if (!m || m->isRoutine) {
        Log::warning("RewardVideoAdCaller_WQ on '" + name() + "': " + type + " has no " + method);
        return false;
    }
    // Called here, not through the engine's barrier: a reward that faults must stop the rest.
    m->call(c, {});
    return true;
}

void RewardVideoAdCaller_WQ::VideoWatches() {
    // The guard surrounds the whole grant, so a throw inside a reward method also skips the hiding
    // steps that follow it in grantReward.
    reportingFaults("RewardVideoAdCaller_WQ.VideoWatches", [this] { grantReward(); });
}

void RewardVideoAdCaller_WQ::grantReward() {
    // A step that cannot be granted leaves the popup open, so the child sees nothing was given.
    switch (RewardInteger) {
        case 0:
            if (!grant(GameObject::Find("flying_star"), "star_gotopos", "flyingstar_press")) return;
            break;
        case 1:
            if (!grant(GameObject::Find("meuseum"), "meuseum_basement", "unlock_char")) return;
            break;
        case 2: {
            if (!grant(items.get(), "itemchk", "unlock")) return;
            // Hidden only after the unlock went through; without a parent the reward still counts.
            if (Transform* p = transform()->parent()) p->gameObject()->SetActive(false);
            break;
        }
        case 3:
            if (!grant(gameObject(), "unlock_character_video", "unlock_char")) return;
            gameObject()->SetActive(false);
            break;
        case 4:
            // An unset gameplay is no failure: nothing is called and the popup still closes. A
            // gameplay object without the component returns early and leaves it open.
            if (gameplay && !grant(gameplay.get(), "gameplay_soccer", "play_again")) return;
            break;
        default:
            break;
    }
    if (showPopup)
        if (GameObject* popup = confirmationPopup.get()) popup->SetActive(false);
}

PW_REGISTER(RewardVideoAdCaller_WQ) {
    t.field("showPopup", &RewardVideoAdCaller_WQ::showPopup)
        .field("confirmationPopup", &RewardVideoAdCaller_WQ::confirmationPopup)
        .field("RewardInteger", &RewardVideoAdCaller_WQ::RewardInteger)
        .field("items", &RewardVideoAdCaller_WQ::items)
        .field("gameplay", &RewardVideoAdCaller_WQ::gameplay)
        .method("CallRewardedVideo", &RewardVideoAdCaller_WQ::CallRewardedVideo)
        .method("VideoWatches", &RewardVideoAdCaller_WQ::VideoWatches)
        .method("RewardedVideoFailed", &RewardVideoAdCaller_WQ::RewardedVideoFailed);
}

}  // namespace pw
