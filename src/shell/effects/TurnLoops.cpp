/*
 * Each component starts one rotation tween on its own object in Start and leaves it running.
 * Rotation takes angle, speed and loop kind from scene data, RotationAnim uses fixed values, and
 * wavy and ButtonEffect pass theirs to the shared loop_tweens helpers.
 */
#include "shell/effects/TurnLoops.h"

#include "platform/core/Registry.h"
#include "shell/effects/LoopTweens.h"

namespace pw {

using loop_tweens::pingPong;
using loop_tweens::preTurn;

void Rotation::Start() {
    // Speed-based, so value_time is a rate: a 90 degree turn at 45 takes 2 s.
    Tween t = Tween::RotateTo(transform(), value_rotate, value_time).SetSpeedBased().SetEase(Ease::Linear);
    // With none, no loop is set and the turn ends at its angle.
    if (sample == RotationLoop::loop) t.SetLoops(-1, LoopType::Restart);
    else if (sample == RotationLoop::pingPong) t.SetLoops(-1, LoopType::Yoyo);
}

void RotationAnim::Start() {
    // A steady clockwise spin, one whole turn after another.
    Tween::RotateBy(transform(), -360.0f, 65.0f).SetSpeedBased().SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
}

void wavy::Start() {
    preTurn(transform());
    // Not speed-based: here time is the length of the turn, not a rate.
    Tween t = Tween::RotateTo(transform(), value, time);
    pingPong(t, Ease::Linear);
}

void ButtonEffect::Start() {
    preTurn(transform());
    Tween t = Tween::RotateTo(transform(), -5.0f, 35.0f).SetSpeedBased();
    pingPong(t, Ease::Linear);
}

PW_REGISTER(Rotation) {
    t.field("value_time", &Rotation::value_time)
        .field("value_rotate", &Rotation::value_rotate)
        .field("sample", &Rotation::sample);
}
PW_REGISTER(RotationAnim) {}
PW_REGISTER(wavy) { t.field("value", &wavy::value).field("time", &wavy::time); }
PW_REGISTER(ButtonEffect) {}

}  // namespace pw
