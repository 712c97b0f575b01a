#include "ads/RewardMessages.h"

#include <optional>

#include "ads/WatchRewardedVideoAd_WQ.h"
#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/core/RunStatic.h"

namespace pw {

const char* adNetName(AdNet n) {
    switch (n) {
        case AdNet::First: return "first";
        case AdNet::Second: return "second";
        case AdNet::Third: return "third";
    }
    return "?";
}

namespace {

// The shown video that still owes its outcome.
struct Request {
    AdNet net = AdNet::First;
    Handle<GameObject> receiver;  // the receiver when it showed
    bool stopped = false;         // a stop came without a reward: the failure waits for the grace
    double failAt = 0;            // unscaled time the grace ends
};

RunStatic<std::optional<Request>> g_request;

// Every method of that name on the receiver's components. An inactive receiver hears it too, so a
// paid-for unlock of a room the child has just left is not lost.
void send(GameObject* to, const char* method) {
    AudioListener::pause = false;
    if (!to) return;
    for (Component* c : std::vector<Component*>(to->components())) callMethod(c, method, {}, "reward message");
}

void finish(const char* method);

// The grace runs on the unscaled clock, checked once a frame before the components' Update, so
// it needs no scene object and ends with the run like the request it belongs to.
const bool graceHooked = [] {
    Engine::get().addHook(Hook::UIEvents, [] {
        if (g_request->has_value() && g_request->value().stopped &&
            Engine::get().unscaledTime() + 1e-9 >= g_request->value().failAt)
            finish("RewardedVideoFailed");
    });
    return true;
}();

bool isFor(AdNet n) { return g_request->has_value() && g_request->value().net == n; }

void finish(const char* method) {
    Handle<GameObject> to = g_request->value().receiver;
    g_request = std::nullopt;
    if (method) send(to.get(), method);
    else AudioListener::pause = false;
}

}  // namespace

void RewardMessages::Showing(AdNet n) {
    // A request still owing its outcome when the next one shows ends as a failure first.
    if (g_request->has_value()) finish("RewardedVideoFailed");
    Request r;
    r.net = n;
    r.receiver = WatchRewardedVideoAd_WQ::callBackObject;
    g_request = r;
}

void RewardMessages::Earned(AdNet n) {
    if (!isFor(n)) return;
    finish("VideoWatches");
}

void RewardMessages::Ended(AdNet n) {
    if (!isFor(n) || g_request->value().stopped) return;
    g_request->value().stopped = true;
    g_request->value().failAt = Engine::get().unscaledTime() + kGraceSeconds;
}

void RewardMessages::Failed(AdNet n) {
    if (!isFor(n)) return;
    finish("RewardedVideoFailed");
}

void RewardMessages::Skipped(AdNet n) {
    if (!isFor(n)) return;
    finish(nullptr);
}

void RewardMessages::NoVideo() {
    AudioListener::pause = false;
    send(WatchRewardedVideoAd_WQ::callBackObject.get(), "RewardedVideoFailed");
}

bool RewardMessages::pending() { return g_request->has_value(); }

}  // namespace pw
