/*
 * Simulates an ad network with a rewarded and an interstitial slot, whose outcomes reach the game
 * as text messages to a named GameObject. Initialize() has to be called before a load can fill; a
 * filled load makes its slot ready, a show uses that up, and the end of the ad frees the slot for
 * the next load. Both slots share one loading path. Delayed callbacks carry the generation they
 * were made in and do nothing once an engine reset has moved it on.
 */
#include "platform/services/ThirdAdNetwork.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdPlay.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

constexpr const char* kService = "AdNetwork3";

// At most one of these is true at a time: loading clears `ready`, a show needs `ready` and clears
// it, and no load starts during a show.
struct Slot {
    bool ready = false, loading = false, showing = false;
};

struct NetworkState {
    std::string key, listener;
    // `asked` turns true inside Initialize(), `initialized` once the configured delay has passed.
    // Loads are accepted from the first on, shows from the second.
    bool asked = false, initialized = false;
    Slot rewarded, inter;
    int generation = 0;
};

NetworkState& state() {
    static auto* s = new NetworkState();
    return *s;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] {
        // Saved across the wipe, which would set it back to 0 and let old callbacks match again.
        // After a reset in generation 4 the state is in 5, and callbacks holding 4 return early.
        int g = state().generation;
        state() = {};
        state().generation = g + 1;
    });
    return true;
}();

AdNetworkScript& script() { return ServiceSettings::get().adNetwork3; }

// Delivered now (already on a later frame).
void deliver(const std::string& text) {
    // Looked up at delivery, so a listener named after the request still gets the event. Without a
    // matching object the event is recorded as undelivered and dropped.
    const std::string& name = state().listener;
    GameObject* g = name.empty() ? nullptr : GameObject::Find(name);
    ServiceLog::record(kService, "event", {{"text", text}, {"listener", name}, {"delivered", g != nullptr}});
    if (g) g->SendMessage(ThirdAdNetwork::kEventMethod, text, false);
}

// Even with zero seconds the event comes on a later frame, not inside the caller.
void sendLater(const std::string& text, double seconds = 0) {
    const int gen = state().generation;
    services::later(seconds, [text, gen] {
        if (gen == state().generation) deliver(text);
    }, "third ad network event");
}

// Takes a pointer to member so the delayed steps look the slot up in the state afresh. A request
// during a load or show is ignored without an event; one for a ready slot makes it unready until
// the new answer.
void startLoad(Slot NetworkState::*slot, const char* loadedText) {
    NetworkState& s = state();
    Slot& sl = s.*slot;
    if (sl.loading || sl.showing) return;
    if (!s.asked) {  // never initialised: the network refuses
        sendLater("LOADFAILED");
        return;
    }
    sl.loading = true;
    sl.ready = false;
    const int gen = s.generation;
    const std::string loaded = loadedText;
    // When initialisation is pending, this runs a full initSeconds after the load call: with 0.5,
    // Initialize() at 1.0 and a load at 1.2, the network is up at 1.5 and the load starts at 1.7.
    // If initialisation never answers, the slot stays loading.
    auto answer = [slot, loaded, gen] {
        if (gen != state().generation) return;
        // The fill entry is taken when the load really starts. The generation is checked again
        // inside, for a reset between start and answer.
        services::answerLoad(script(), script().nextFill(), [slot, loaded, gen](bool filled, const std::string&) {
            if (gen != state().generation) return;
            Slot& answered = state().*slot;
            // The slot is settled before the event goes out, so a listener can show the ad or load
            // again straight from the message.
            answered.loading = false;
            answered.ready = filled;
            deliver(filled ? loaded : "LOADFAILED");
        }, "third ad network load");
    };
    // A load made while initialisation is on its way waits for it.
    if (s.initialized) answer();
    else if (script().initSeconds) services::later(*script().initSeconds, answer, "third ad network load");
}

}  // namespace

void ThirdAdNetwork::SetSdkKey(const std::string& key) {
    state().key = key;
    ServiceLog::record(kService, "SetSdkKey", {{"key", key}});
}

void ThirdAdNetwork::Initialize() {
    NetworkState& s = state();
    const auto& delay = script().initSeconds;
    ServiceLog::record(kService, "Initialize", {{"key", s.key}, {"answers", delay.has_value()}});
    // A repeated call is recorded but starts no second initialisation.
    if (s.asked) return;
    s.asked = true;
    // `asked` stays true here, so later loads wait without an answer instead of failing.
    if (!delay) return;
    const int gen = s.generation;
    // Just before the loads that wait for it (same delay, asked for earlier).
    services::later(*delay, [gen] {
        if (gen != state().generation) return;
        state().initialized = true;
        ServiceLog::record(kService, "initialized");
    }, "third ad network initialisation");
}

bool ThirdAdNetwork::isInitialized() { return state().initialized; }

void ThirdAdNetwork::SetListenerObjectName(const std::string& name) {
    state().listener = name;
    ServiceLog::record(kService, "SetListenerObjectName", {{"name", name}});
}

void ThirdAdNetwork::LoadRewarded() {
    ServiceLog::record(kService, "LoadRewarded");
    startLoad(&NetworkState::rewarded, "LOADEDREWARDED");
}

bool ThirdAdNetwork::IsRewardedReady() {
    bool r = state().initialized && state().rewarded.ready;
    ServiceLog::record(kService, "IsRewardedReady", {{"result", r}});
    return r;
}

void ThirdAdNetwork::ShowRewarded() {
    Slot& sl = state().rewarded;
    const bool can = state().initialized && sl.ready && !sl.showing;
    // A refused show uses up no user answer; it is recorded with "shown" false and sends no event.
    const std::string user = can ? script().nextUser() : "";
    ServiceLog::record(kService, "ShowRewarded", {{"shown", can}, {"user", user}});
    if (!can) return;
    sl.ready = false;
    sl.showing = true;
    const int gen = state().generation;
    // Fixed when the show starts: an amount of 5 gives "REWARDAPPROVEDINFO|5" even if the settings
    // change during the video.
    const std::string reward = "REWARDAPPROVEDINFO|" + std::to_string(script().rewardAmount);
    services::playAd("Rewarded video ad", user, script(), script().rewardedSeconds, [gen, reward](services::AdStep s) {
        if (gen != state().generation) return;
        switch (s) {
            case services::AdStep::Open: return;
            // The reward leaves `showing` set; the stop alone frees the slot, so the two may come
            // in either order.
            case services::AdStep::Reward: deliver(reward); return;
            case services::AdStep::Close:
            case services::AdStep::Skip:
            case services::AdStep::Fail:
                // Cleared before the message, because a load requested by the listener in answer
                // to it would otherwise be ignored.
                state().rewarded.showing = false;
                deliver("VIDEOSTOPPED");
                return;
        }
    }, "third ad network rewarded video");
}

void ThirdAdNetwork::PreloadInterstitial() {
    ServiceLog::record(kService, "PreloadInterstitial");
    startLoad(&NetworkState::inter, "LOADEDINTER");
}

bool ThirdAdNetwork::HasPreloadedInterstitial() {
    bool r = state().initialized && state().inter.ready;
    ServiceLog::record(kService, "HasPreloadedInterstitial", {{"result", r}});
    return r;
}

void ThirdAdNetwork::ShowInterstitial() {
    Slot& sl = state().inter;
    const bool can = state().initialized && sl.ready && !sl.showing;
    const std::string user = can ? script().nextUser() : "";
    ServiceLog::record(kService, "ShowInterstitial", {{"shown", can}, {"user", user}});
    if (!can) return;
    sl.ready = false;
    sl.showing = true;
    const int gen = state().generation;
    services::playAd("Interstitial ad", user, script(), script().interstitialSeconds, [gen](services::AdStep s) {
        // Closing, skipping and failing all end the same way, with "HIDDENINTER"; the listener
        // cannot tell them apart.
        if (gen != state().generation || s == services::AdStep::Open || s == services::AdStep::Reward) return;
        state().inter.showing = false;
        deliver("HIDDENINTER");
    }, "third ad network interstitial");
}

// Sends any text as if the network had raised it, whatever the state of the slots, which it leaves
// unchanged.
void ThirdAdNetwork::Emit(const std::string& text) {
    ServiceLog::record(kService, "Emit", {{"text", text}});
    sendLater(text);
}

}  // namespace pw
