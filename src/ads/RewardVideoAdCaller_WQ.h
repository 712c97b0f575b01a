#pragma once
// A reward button of a place: when a watched rewarded video is reported ("VideoWatches") it
// grants its one reward by RewardInteger.
#include "platform/Engine.h"

namespace pw {

class RewardVideoAdCaller_WQ : public Component {
public:
    bool showPopup = false;
    Handle<GameObject> confirmationPopup;
    int RewardInteger = 0;
    Handle<GameObject> items;
    Handle<GameObject> gameplay;

    void VideoWatches();
    void RewardedVideoFailed() {}

private:
    // Calls `method` on the component named `type` of `go`; false (with a warning) when either is missing.
    bool grant(GameObject* go, const char* type, const char* method);
};

}  // namespace pw
