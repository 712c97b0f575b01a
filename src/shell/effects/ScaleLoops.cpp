/*
 * Each Start() launches one endless scale tween: three swing between the starting scale and a
 * fixed target, while punchScale replays its jolt from the beginning.
 */
#include "shell/effects/ScaleLoops.h"

#include "platform/core/Registry.h"
#include "shell/effects/LoopTweens.h"

namespace pw {

using loop_tweens::pingPong;

void PlayButtonTween::Start() {
    // The target is an absolute scale, not a factor: an object at 2 would shrink towards 1.06.
    Tween t = Tween::ScaleTo(transform(), Vec3{1.06f, 1.06f, 0.0f}, 0.3f);
    pingPong(t, Ease::Linear);
}

void punchScale::Start() {
    // A jolt that wobbles back to the starting scale, again and again.
    Tween::PunchScale(transform(), {x, y, 0.0f}, time).SetLoops(-1, LoopType::Restart);
}

void ArrowEffect::Start() {
    // Speed-based, so 0.1 is scale units per second: from 1 to 0.98 takes 0.2 s.
    Tween t = Tween::ScaleX(transform(), 0.98f, 0.1f).SetSpeedBased();
    pingPong(t, Ease::Linear);
}

void ScaleBtnEffect::Start() {
    Tween t = Tween::ScaleXY(transform(), {1.1f, 1.1f}, 0.5f);
    pingPong(t, Ease::OutElastic);
}

PW_REGISTER(PlayButtonTween) {}
PW_REGISTER(punchScale) { t.field("x", &punchScale::x).field("y", &punchScale::y).field("time", &punchScale::time); }
PW_REGISTER(ArrowEffect) {}
PW_REGISTER(ScaleBtnEffect) {}

}  // namespace pw
