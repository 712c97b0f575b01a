/*
 * Plays one scripted ad as a series of delayed steps that share a single Play record. playAd opens
 * the screen and schedules the steps; the close button can cut in, after which the steps still
 * waiting do nothing.
 */
#include "platform/services/AdPlay.h"

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/services/ServicesInternal.h"

namespace pw::services {

namespace {

struct Play {
    int screen = 0;
    bool ended = false;      // the ad has left the screen
    bool cancelled = false;  // the close button ended it: scheduled steps are dropped
    std::function<void(AdStep)> emit;
};

}  // namespace

void playAd(const std::string& label, const std::string& user, const AdNetworkScript& script, double seconds,
            std::function<void(AdStep)> emit, const std::string& what) {
    auto p = std::make_shared<Play>();
    p->emit = std::move(emit);
    if (user == "fail") {
        later(0, [p] { p->emit(AdStep::Fail); }, what);
        return;
    }
    if (script.pausesAudio) AudioListener::pause = true;
    // The screen's callback holds the record weakly, while the scheduled steps keep it alive until
    // the last one is gone.
    std::weak_ptr<Play> weak = p;
    p->screen = openAdScreen(label, [weak, what] {
        auto q = weak.lock();
        if (!q || q->ended || q->cancelled) return;
        q->cancelled = true;
        closeAdScreen(q->screen);
        later(0, [q] { q->emit(AdStep::Close); }, what);
    }, seconds);
    auto step = [p](AdStep s) {
        return [p, s] {
            // Only cancelled is tested, not ended: when Close comes first, the Reward after it
            // must still get through.
            if (p->cancelled) return;
            if (s == AdStep::Close || s == AdStep::Skip) {
                p->ended = true;
                closeAdScreen(p->screen);
            }
            p->emit(s);
        };
    };
    later(0, step(AdStep::Open), what);
    if (user == "watch") {
        const double gap = script.stopGapSeconds;
        // With seconds 30 and a gap of 0.5, rewardFirst gives Reward at 30 and Close at 30.5;
        // otherwise the two swap.
        later(seconds, step(script.rewardFirst ? AdStep::Reward : AdStep::Close), what);
        later(seconds + gap, step(script.rewardFirst ? AdStep::Close : AdStep::Reward), what);
    } else {
        later(seconds / 2, step(user == "skip" ? AdStep::Skip : AdStep::Close), what);
    }
}

void answerLoad(const AdNetworkScript& script, const std::string& fill, std::function<void(bool, const std::string&)> done,
                const std::string& what) {
    later(script.loadSeconds, [fill, done = std::move(done)] {
        // Words other than fill and nofill count as a network error.
        if (fill == "fill") done(true, "");
        else done(false, fill == "nofill" ? "No fill" : "Network error");
    }, what);
}

}  // namespace pw::services
