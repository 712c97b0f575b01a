#include "ads/timer.h"
#include "platform/core/Registry.h"

namespace pw {

RunStatic<float> timer::targetTime{0.0f};
RunStatic<bool> timer::chk{false};
RunStatic<bool> timer::reset{true};

namespace {
RunStatic<int> lastFrame{-1};
}  // namespace

void timer::Update() {
    // Two timer components in one scene still count a frame once.
    if (lastFrame == Time::frameCount()) return;
    lastFrame = Time::frameCount();
    if (chk) targetTime.get() += Time::deltaTime();
    if (reset) resettimer();
}

void timer::resettimer() {
    targetTime = 0.0f;
    reset = false;
    chk = true;
}

PW_REGISTER(timer) {
    // The stopwatch lives in statics; shown on every timer component.
    t.method("resettimer", &timer::resettimer)
        .state("targetTime", [](const timer&) { return timer::targetTime.get(); })
        .state("chk", [](const timer&) { return timer::chk.get(); })
        .state("reset", [](const timer&) { return timer::reset.get(); });
}

}  // namespace pw
