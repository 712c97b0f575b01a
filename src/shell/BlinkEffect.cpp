/*
 * Two delayed calls hand over to each other: onblink hides the overlay and schedules offblink,
 * which shows it and schedules onblink. Each draws a fresh wait into `time`; the enable step uses
 * whatever is there, 0.5 s by default.
 */
#include "shell/BlinkEffect.h"

#include "platform/core/Registry.h"

namespace pw {

Handle<BlinkEffect> BlinkEffect::instance;

void BlinkEffect::OnEnable() { Invoke("onblink", time); }

void BlinkEffect::Start() { instance = this; }

void BlinkEffect::onblink() {
    // A call that finds the overlay already hidden, for instance through its parent, schedules
    // nothing; the enable step starts the cycle again.
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    time = Random::Range(0.0f, 1.0f);
    CancelInvoke("offblink");
    Invoke("offblink", time);
}

void BlinkEffect::offblink() {
    if (gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(true);
    time = Random::Range(0.0f, 1.0f);
    // Also drops the call the enable step has just made.
    CancelInvoke("onblink");
    Invoke("onblink", time);
}

PW_REGISTER(BlinkEffect) {
    t.field("time", &BlinkEffect::time).method("onblink", &BlinkEffect::onblink).method("offblink", &BlinkEffect::offblink);
    t.state("instance", [](const BlinkEffect&) { return WriteCtx{}.ref(BlinkEffect::instance.get()); });
}

}  // namespace pw
