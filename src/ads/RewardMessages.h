#pragma once
// The one place that turns what the ad networks say about a rewarded video into the messages
// its receiver gets: one of "VideoWatches" or "RewardedVideoFailed" per request (none on a
// skip), a reward granted once, and nothing from a network that is not showing the request.
// The receiver is WatchRewardedVideoAd_WQ::callBackObject as it is when the video shows.
#include <string>

namespace pw {

enum class AdNet { First, Second, Third };
const char* adNetName(AdNet n);

struct RewardMessages {
    // A rewarded chain has just shown n's video: one outcome is now due.
    static void Showing(AdNet n);
    // n says the reward is earned: "VideoWatches", once.
    static void Earned(AdNet n);
    // n's video closed, stopped or failed: "RewardedVideoFailed" unless a reward came before or
    // comes within kGraceSeconds (networks send the reward and the stop in either order).
    static void Ended(AdNet n);
    // n's video failed for good (a result that no reward can follow): "RewardedVideoFailed" now.
    static void Failed(AdNet n);
    // Ends the request with no message.
    static void Skipped(AdNet n);
    // No network had a video for the request: "RewardedVideoFailed" now, to the receiver set.
    static void NoVideo();

    // Whether a shown video still owes its outcome (tests, the state dump).
    static bool pending();
    static constexpr double kGraceSeconds = 1.0;
};

}  // namespace pw
