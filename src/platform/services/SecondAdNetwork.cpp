/*
 * Plays an ad network that keeps its placements loaded by itself. Initialize starts the first
 * loads, a load without a fill tries again later, and the end of each show starts the next load.
 * Callers only ask IsReady and call Show, and both forms of Show go through play(). Delayed
 * callbacks carry the generation they started in and do nothing if a reset has come since.
 */
#include "platform/services/SecondAdNetwork.h"

#include <map>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/AdPlay.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesInternal.h"

namespace pw {

namespace {

constexpr const char* kService = "AdNetwork2";

// At most one flag is set at a time: load() starts only when all are clear, an answer turns
// loading into ready or nothing, and a show turns ready into showing.
struct Placement {
    bool ready = false, loading = false, showing = false;
};

struct NetworkState {
    bool asked = false, initialized = false;
    std::map<std::string, Placement> placements;
    int generation = 0;  // answers from before a reset are dropped
};

NetworkState& state() {
    static auto* s = new NetworkState();
    return *s;
}

const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] {
        // The counter must outlive the cleared state. Back at 0 after each reset, it would match
        // callbacks started in an earlier generation 0.
        int g = state().generation;
        state() = {};
        state().generation = g + 1;
    });
    return true;
}();

AdNetworkScript& script() { return ServiceSettings::get().adNetwork2; }

// Does nothing for a placement that is loading, ready or on screen, so callers may ask freely.
void load(const std::string& name, double after = 0) {
    Placement& p = state().placements[name];
    if (p.loading || p.ready || p.showing) return;
    // Set before the wait, not after it, so that repeated calls during the delay do not queue more
    // loads.
    p.loading = true;
    const int gen = state().generation;
    services::later(after, [name, gen] {
        if (gen != state().generation) return;
        const std::string fill = script().nextFill();
        ServiceLog::record(kService, "load", {{"placement", name}, {"fill", fill}});
        services::answerLoad(script(), fill, [name, gen](bool filled, const std::string&) {
            if (gen != state().generation) return;
            Placement& answered = state().placements[name];
            answered.loading = false;
            answered.ready = filled;
            ServiceLog::record(kService, "loaded", {{"placement", name}, {"ready", filled}});
            // Loading is already false here, so the retry is accepted. Retries go on until a fill
            // arrives or a reset changes the generation.
            if (!filled) load(name, SecondAdNetwork::kRetrySeconds);
        }, "second ad network load");
    }, "second ad network load");
}

void play(const std::string& name, std::function<void(ShowResult)> onResult, bool withResult) {
    Placement& p = state().placements[name];
    const bool can = state().initialized && p.ready && !p.showing;
    const std::string user = can ? script().nextUser() : "";
    ServiceLog::record(kService, "Show", {{"placement", name}, {"shown", can}, {"user", user}, {"result", withResult}});
    auto finish = [name, onResult](ShowResult r) {
        ServiceLog::record(kService, "result", {{"placement", name}, {"result", showResultName(r)}});
        if (onResult) onResult(r);
    };
    // A refused show reports Failed only to the form with a callback, and through services::later
    // instead of a direct call. The other form leaves just the Show record.
    if (!can) {
        if (withResult) services::later(0, [finish] { finish(ShowResult::Failed); }, "second ad network show");
        return;
    }
    p.ready = false;
    p.showing = true;
    const int gen = state().generation;
    const double seconds = name.empty() ? script().interstitialSeconds : script().rewardedSeconds;
    // Shared, so that the reward step and the later closing step see the same flag even if the
    // callback is copied.
    auto got = std::make_shared<bool>(false);
    // One result per show: the end of a watched ad always follows its reward here.
    AdNetworkScript order = script();
    // Changed on a copy, so the script itself keeps its own order.
    order.rewardFirst = true;
    services::playAd(name.empty() ? "Interstitial ad" : "Video ad (" + name + ")", user, order, seconds,
                     [name, gen, finish, got](services::AdStep s) {
        if (gen != state().generation) return;
        ShowResult r = ShowResult::Failed;
        switch (s) {
            case services::AdStep::Open: return;
            case services::AdStep::Reward: *got = true; return;  // the result comes at the end
            // A close counts as Finished only if the reward step came before it; Skip gives
            // Skipped either way.
            case services::AdStep::Close: r = *got ? ShowResult::Finished : ShowResult::Skipped; break;
            case services::AdStep::Skip: r = ShowResult::Skipped; break;
            case services::AdStep::Fail: r = ShowResult::Failed; break;
        }
        // Must be cleared before load(), which refuses a placement on screen. The result goes out
        // last, when the next load has already been asked for.
        state().placements[name].showing = false;
        load(name);
        finish(r);
    }, "second ad network show");
}

}  // namespace

const char* showResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Finished: return "Finished";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Failed: return "Failed";
    }
    return "?";
}

void SecondAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    const auto& delay = script().initSeconds;
    ServiceLog::record(kService, "Initialize", {{"gameId", gameId}, {"testMode", testMode}, {"answers", delay.has_value()}});
    // Only the first call after a reset counts; later ones are just recorded. This holds even if
    // that first call found no delay and so will not be answered.
    if (state().asked || !delay) {
        state().asked = true;
        return;
    }
    state().asked = true;
    const int gen = state().generation;
    services::later(*delay, [gen] {
        if (gen != state().generation) return;
        state().initialized = true;
        ServiceLog::record(kService, "initialized");
        load("");
        load("rewardedVideo");
    }, "second ad network initialisation");
}

bool SecondAdNetwork::isInitialized() { return state().initialized; }

bool SecondAdNetwork::IsReady(const std::string& placement) {
    NetworkState& s = state();
    // Before initialisation the lookup is skipped, so no placement entry is made and nothing
    // starts loading.
    const bool ready = s.initialized && s.placements[placement].ready;
    ServiceLog::record(kService, "IsReady", {{"placement", placement}, {"result", ready}});
    if (s.initialized && !ready) load(placement);  // a placement first asked about starts loading
    return ready;
}

void SecondAdNetwork::Show(const std::string& placement) { play(placement, nullptr, false); }

void SecondAdNetwork::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    play(placement, std::move(onResult), true);
}

}  // namespace pw
