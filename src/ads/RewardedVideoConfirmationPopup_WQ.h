#pragma once
// "Watch a video?": shown by a reward button or a lock overlay, its watch button asks the
// rewarded-video dispatcher. It hides itself before its first frame; the receiver hides it on
// the reward, and the scene gives it a way to close otherwise.
#include "platform/Engine.h"

namespace pw {

class WatchRewardedVideoAd_WQ;

class RewardedVideoConfirmationPopup_WQ : public Component {
public:
    Handle<WatchRewardedVideoAd_WQ> watchVideoScript;

    void Start() override;

    void ShowRewardedAd();

    // The scene's popup for a button that asks for confirmation and has none wired; null, with
    // an error naming the button, when the scene has none.
    static GameObject* sceneDefault(const Component* button);
};

}  // namespace pw
