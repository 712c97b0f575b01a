#pragma once
// A reward button of a place: it asks for a rewarded video (through the confirmation popup when
// showPopup is set) and, when a watched video is reported ("VideoWatches"), grants its one
// reward by RewardInteger.
#include "platform/Engine.h"

namespace pw {

class RewardVideoAdCaller_WQ : public Component {
public:
    bool showPopup = false;
    Handle<GameObject> confirmationPopup;
    int RewardInteger = 0;
    Handle<GameObject> items;
    Handle<GameObject> gameplay;

    void Awake() override;

    void CallRewardedVideo();
    void VideoWatches();
    void RewardedVideoFailed() {}

private:
    void grantReward();
    // Calls `method` on the component named `type` of `go`; false (with a warning) when either is
    // missing. A fault in the call goes on to the catch-all.
    bool grant(GameObject* go, const char* type, const char* method);
};

}  // namespace pw
