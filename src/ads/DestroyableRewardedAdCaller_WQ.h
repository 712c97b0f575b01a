#pragma once
// A lock overlay opened by rewarded videos: a child of the thing it locks, it keeps the parent
// unusable until the videos its type asks for have been watched, and stores its state under
// its own object name, which rooms read ("RoomUnlock", "q1").
#include "ads/ParentLock.h"
#include "platform/Engine.h"

namespace pw {

class Text;
template <class T> class TypeBuilder;

enum class RewardedVideoType { TempUnlock = 0, PremanentUnlock = 1, VideoCountUnlock = 2 };

class DestroyableRewardedAdCaller_WQ : public Component {
public:
    bool showPopup = false;
    Handle<GameObject> confirmationPopup;
    RewardedVideoType rewardedVideoType = RewardedVideoType::TempUnlock;
    int unLockOnVideoCount = 0;
    Handle<Text> textToShowCount;

    void Awake() override;
    void OnEnable() override;

    void CallRewardedVideo();
    void VideoWatches();
    void RewardedVideoFailed();

    static void reflect(TypeBuilder<DestroyableRewardedAdCaller_WQ>& t);

private:
    void showCount(int watched);
    ParentLock lock_;
};

}  // namespace pw
