#include "ads/timer.h"

namespace pw {

float timer::targetTime = 0.0f;
bool timer::chk = false;
bool timer::reset = true;

namespace {
int lastFrame = -1;
const bool hooked = [] {
    Engine::get().addHook(Hook::Reset, [] {
        timer::targetTime = 0.0f;
        timer::chk = false;
        timer::reset = true;
        lastFrame = -1;
    });
    return true;
}();
}  // namespace

void timer::Update() {
    // Two timer components in one scene still count a frame once.
    if (lastFrame == Time::frameCount()) return;
    lastFrame = Time::frameCount();
    if (chk) targetTime += Time::deltaTime();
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
        .state("targetTime", [](const timer&) { return timer::targetTime; })
        .state("chk", [](const timer&) { return timer::chk; })
        .state("reset", [](const timer&) { return timer::reset; });
}

}  // namespace pw
