/*
 * Plays an ad network from scripted settings. Initialize sets the shared flag that every LoadAd
 * tests; an accepted load takes a fill from the script and hands it to services::answerLoad, whose
 * answer updates the ad's flags and then sends an event. For interstitials and the rewarded video,
 * Show uses up the loaded ad and turns the steps of services::playAd into events, so another
 * LoadAd is needed before the next Show. A banner has no playing step: its flags decide whether
 * its strip is on. Callbacks hold weak pointers, so a pending answer does not keep a dropped ad
 * alive.
 */
#include "platform/services/FirstAdNetwork.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdPlay.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

constexpr const char* kService = "AdNetwork1";

struct NetworkState {
    bool initialized = false;
    std::shared_ptr<FirstNetworkRewarded> rewarded;
};

// Built on first use and not deleted, so it can be reached during static initialisation and until
// the process ends.
NetworkState& state() {
    static auto* s = new NetworkState();
    return *s;
}

// Runs at static initialisation. A reset clears the initialised flag and lets go of the rewarded
// object, so the next Rewarded() makes a new one without the old handler.
const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] { state() = {}; });
    return true;
}();

AdNetworkScript& script() { return ServiceSettings::get().adNetwork1; }

// The locked pointer keeps the ad alive while its handler runs, even if the handler drops the
// caller's last reference. The event is logged first, so calls made by the handler appear after it
// in the log.
template <class T> void send(const std::weak_ptr<T>& w, AdEvent e, AdEventInfo info = {}) {
    auto o = w.lock();
    if (!o) return;
    ServiceLog::record(kService, std::string("event ") + adEventName(e),
                       {{"unit", o->unitId()}, {"message", info.message}, {"amount", info.amount}});
    if (o->onEvent) o->onEvent(e, info);
}

AdEventInfo saying(const std::string& message) {
    AdEventInfo i;
    i.message = message;
    return i;
}

void record(const std::string& op, nlohmann::json args) { ServiceLog::record(kService, op, std::move(args)); }

}  // namespace

const char* adEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded: return "Loaded";
        case AdEvent::FailedToLoad: return "FailedToLoad";
        case AdEvent::Opening: return "Opening";
        case AdEvent::Started: return "Started";
        case AdEvent::Rewarded: return "Rewarded";
        case AdEvent::Closed: return "Closed";
        case AdEvent::LeavingApp: return "LeavingApp";
        case AdEvent::FailedToShow: return "FailedToShow";
    }
    return "?";
}

// ---------------- network ----------------

void FirstAdNetwork::Initialize(std::function<void()> onComplete) {
    const auto& delay = script().initSeconds;
    record("Initialize", {{"answers", delay.has_value()}});
    if (!delay) return;  // never answers
    services::later(*delay, [f = std::move(onComplete)] {
        // Set before the callback, so that onComplete can load ads straight away.
        state().initialized = true;
        ServiceLog::record(kService, "initialized");
        if (f) f();
    }, "first ad network initialisation");
}

bool FirstAdNetwork::isInitialized() { return state().initialized; }

std::shared_ptr<FirstNetworkBanner> FirstAdNetwork::CreateBanner(const std::string& unitId, BannerSize size, AdPosition position) {
    AdNetworkScript& s = script();
    // Counts down once per failed call: with 2, the first two calls throw and the third returns a
    // banner. The record comes before the throw, so failed attempts are logged too.
    const bool fails = s.bannerCreateFailures > 0;
    record("CreateBanner", {{"unit", unitId}, {"size", size == BannerSize::Standard ? "Standard" : "Smart"},
                            {"position", int(position)}, {"failed", fails}});
    if (fails) {
        --s.bannerCreateFailures;
        throw std::runtime_error("the banner view could not be created");
    }
    auto b = std::make_shared<FirstNetworkBanner>();
    b->unitId_ = unitId;
    b->size_ = size;
    b->position_ = position;
    return b;
}

// Works before initialisation; the test for that is made in LoadAd.
std::shared_ptr<FirstNetworkInterstitial> FirstAdNetwork::CreateInterstitial(const std::string& unitId) {
    record("CreateInterstitial", {{"unit", unitId}});
    auto i = std::make_shared<FirstNetworkInterstitial>();
    i->unitId_ = unitId;
    return i;
}

// Made on first request and then shared, so all callers also share one onEvent and one set of
// flags. The reference kept in the state lets pending callbacks still find the object when no
// caller holds it.
std::shared_ptr<FirstNetworkRewarded> FirstAdNetwork::Rewarded() {
    auto& r = state().rewarded;
    if (!r) r = std::make_shared<FirstNetworkRewarded>();
    return r;
}

// ---------------- banner ----------------

void FirstNetworkBanner::strip() const {
    services::setBannerStrip(unitId_, int(position_), loaded_ && visible_ && !destroyed_);
}

// The old loaded_ value stands until the answer comes, so a visible banner stays on during a
// reload; an answer without a fill then takes it off.
void FirstNetworkBanner::LoadAd(const AdRequest& request) {
    const bool refused = destroyed_ || !state().initialized;
    record("banner.LoadAd", {{"unit", unitId_}, {"childDirected", request.childDirected}, {"refused", refused}});
    if (refused) return;
    loading_ = true;
    // Needs an object owned by a shared_ptr, as CreateBanner makes it; otherwise this pointer is
    // empty and the answer is dropped.
    std::weak_ptr<FirstNetworkBanner> w = weak_from_this();
    services::answerLoad(script(), script().nextFill(), [w](bool filled, const std::string& why) {
        auto b = w.lock();
        // A banner destroyed while its load was pending gets neither a state change nor an event.
        if (!b || b->destroyed_) return;
        b->loading_ = false;
        b->loaded_ = filled;
        // Brought up to date before the event, so the handler finds the strip matching the new
        // state.
        b->strip();
        send(w, filled ? AdEvent::Loaded : AdEvent::FailedToLoad, saying(why));
    }, "first ad network banner load");
}

// May come before the load is answered: the wish is kept in visible_, and the strip goes on once a
// fill arrives.
void FirstNetworkBanner::Show() {
    record("banner.Show", {{"unit", unitId_}, {"ignored", destroyed_}});
    if (destroyed_) return;
    visible_ = true;
    strip();
}

void FirstNetworkBanner::Hide() {
    record("banner.Hide", {{"unit", unitId_}, {"ignored", destroyed_}});
    if (destroyed_) return;
    visible_ = false;
    strip();
}

void FirstNetworkBanner::Destroy() {
    record("banner.Destroy", {{"unit", unitId_}, {"ignored", destroyed_}});
    if (destroyed_) return;
    // Clearing visible_ is what takes the strip off here, since destroyed_ is still false when
    // strip() runs. A second Destroy returns above and leaves the strip alone.
    visible_ = false;
    strip();
    destroyed_ = true;
}

// ---------------- interstitial ----------------

void FirstNetworkInterstitial::LoadAd(const AdRequest& request) {
    // The next ad may load while one is on screen: the game reloads from the show's own events.
    const bool refused = destroyed_ || !state().initialized || loading_;
    record("interstitial.LoadAd", {{"unit", unitId_}, {"childDirected", request.childDirected}, {"refused", refused}});
    // A refusal is only logged: no FailedToLoad event follows, and no fill is asked of the script.
    if (refused) return;
    loading_ = true;
    // A new load gives up an ad that was ready, so IsLoaded() says no until the answer.
    loaded_ = false;
    std::weak_ptr<FirstNetworkInterstitial> w = weak_from_this();
    services::answerLoad(script(), script().nextFill(), [w](bool filled, const std::string& why) {
        auto i = w.lock();
        if (!i || i->destroyed_) return;
        i->loading_ = false;
        i->loaded_ = filled;
        send(w, filled ? AdEvent::Loaded : AdEvent::FailedToLoad, saying(why));
    }, "first ad network interstitial load");
}

bool FirstNetworkInterstitial::IsLoaded() const {
    // The network flag counts too, so an interstitial kept across a reset stops reporting its ad
    // as ready.
    const bool loaded = loaded_ && !destroyed_ && state().initialized;
    record("interstitial.IsLoaded", {{"unit", unitId_}, {"result", loaded}});
    return loaded;
}

void FirstNetworkInterstitial::Show() {
    const bool can = loaded_ && !destroyed_ && !showing_;
    // The script is asked for a user only when the ad will really be shown, so refused calls do
    // not move it on.
    const std::string user = can ? script().nextUser() : "";
    record("interstitial.Show", {{"unit", unitId_}, {"shown", can}, {"user", user}});
    if (!can) return;
    // Cleared at the start of the show rather than at its end, because the next ad may load
    // meanwhile and clearing it at the close would lose that ad.
    loaded_ = false;
    showing_ = true;
    std::weak_ptr<FirstNetworkInterstitial> w = weak_from_this();
    services::playAd("Interstitial ad", user, script(), script().interstitialSeconds, [w](services::AdStep s) {
        // Close, Skip and Fail each end the show. The flag drops before the event goes out, so a
        // handler may show the next loaded ad at once.
        if (auto i = w.lock(); i && (s == services::AdStep::Close || s == services::AdStep::Skip || s == services::AdStep::Fail))
            i->showing_ = false;
        switch (s) {
            case services::AdStep::Open: send(w, AdEvent::Opening); break;
            case services::AdStep::Reward: break;  // interstitials give nothing
            case services::AdStep::Close:
            case services::AdStep::Skip: send(w, AdEvent::Closed); break;
            case services::AdStep::Fail: send(w, AdEvent::FailedToShow, saying("The ad could not be shown")); break;
        }
    }, "first ad network interstitial");
}

// An ad already on screen still reports its remaining steps, because the play callback tests only
// that the object is alive. A pending load is dropped by the test in its answer.
void FirstNetworkInterstitial::Destroy() {
    record("interstitial.Destroy", {{"unit", unitId_}});
    destroyed_ = true;
    loaded_ = false;
}

// ---------------- rewarded ----------------

void FirstNetworkRewarded::LoadAd(const AdRequest& request, const std::string& unitId) {
    const bool refused = !state().initialized || loading_;
    record("rewarded.LoadAd", {{"unit", unitId}, {"childDirected", request.childDirected}, {"refused", refused}});
    if (refused) return;
    // Changed only by an accepted load, so a refused call leaves the id of the load under way in
    // the records and events.
    unitId_ = unitId;
    loading_ = true;
    loaded_ = false;
    std::weak_ptr<FirstNetworkRewarded> w = weak_from_this();
    services::answerLoad(script(), script().nextFill(), [w](bool filled, const std::string& why) {
        auto r = w.lock();
        if (!r) return;
        r->loading_ = false;
        r->loaded_ = filled;
        send(w, filled ? AdEvent::Loaded : AdEvent::FailedToLoad, saying(why));
    }, "first ad network rewarded load");
}

bool FirstNetworkRewarded::IsLoaded() const {
    const bool loaded = loaded_ && state().initialized;
    record("rewarded.IsLoaded", {{"unit", unitId_}, {"result", loaded}});
    return loaded;
}

void FirstNetworkRewarded::Show() {
    const bool can = loaded_ && !showing_;
    const std::string user = can ? script().nextUser() : "";
    record("rewarded.Show", {{"unit", unitId_}, {"shown", can}, {"user", user}});
    if (!can) return;
    loaded_ = false;
    showing_ = true;
    std::weak_ptr<FirstNetworkRewarded> w = weak_from_this();
    // Amount and type are copied when the show starts, so a script change during the video does
    // not alter its reward.
    const int amount = script().rewardAmount;
    const std::string type = script().rewardType;
    services::playAd("Rewarded video ad", user, script(), script().rewardedSeconds, [w, amount, type](services::AdStep s) {
        if (auto r = w.lock(); r && (s == services::AdStep::Close || s == services::AdStep::Skip || s == services::AdStep::Fail))
            r->showing_ = false;
        switch (s) {
            // One step stands for two events, and handlers get Opening before Started.
            case services::AdStep::Open:
                send(w, AdEvent::Opening);
                send(w, AdEvent::Started);
                break;
            // A reward does not end the show: showing_ stays set until Close, Skip or Fail.
            case services::AdStep::Reward: {
                AdEventInfo i;
                i.amount = amount;
                i.type = type;
                send(w, AdEvent::Rewarded, i);
                break;
            }
            case services::AdStep::Close:
            case services::AdStep::Skip: send(w, AdEvent::Closed); break;
            case services::AdStep::Fail: send(w, AdEvent::FailedToShow, saying("The ad could not be shown")); break;
        }
    }, "first ad network rewarded video");
}

}  // namespace pw
