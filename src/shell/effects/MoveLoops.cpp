/*
 * Each Start() here leads to one tween that pingPong() loops for ever, so no Update() is needed.
 * Apart from the cloud's fixed target, the ends of a path are worked out once from the place where
 * the object stands at launch.
 */
#include "shell/effects/MoveLoops.h"

#include "platform/core/Registry.h"
#include "shell/effects/LoopTweens.h"

namespace pw {

using loop_tweens::pingPong;
using loop_tweens::preTurn;

void Bouncy::Start() {
    preTurn(transform());
    // Starts raised by `jump` and falls onto its place with a bounce, over and over.
    Tween t = Tween::LocalMoveY(transform(), jump, jumpingtime).From(true);
    pingPong(t, Ease::InBounce);
}

void CloudMovement::Start() {
    // The target is a world x, not a distance, and 30 s is one way, so a full round takes 60 s.
    Tween t = Tween::MoveX(transform(), 12.78f, 30.0f);
    pingPong(t, Ease::Linear);
}

void DownArrowEffect::Start() {
    const Vec3 p = transform()->position();
    Tween t = Tween::MoveTo(transform(), {p.x, p.y - 0.2f, 0.0f}, 0.5f);
    pingPong(t, Ease::OutSine);
}

// Nudges towards greater x: from x 3 it goes to 3.2 and back.
void LeftArrowEffect::Start() {
    const Vec3 p = transform()->position();
    Tween t = Tween::MoveTo(transform(), {p.x + 0.2f, p.y, 0.0f}, 0.5f);
    pingPong(t, Ease::OutSine);
}

void IndicatorEffect::Start() { StartCoroutine(Begin(), "Begin"); }

Routine IndicatorEffect::Begin() {
    // The start is read after this wait, so a move made in the first 0.1 s still counts.
    co_await WaitForSeconds(0.1f);
    const Vec3 p = transform()->position();
    Tween t = Tween::MoveXY(transform(), {p.x + xAxis, p.y + yAxis}, time);
    pingPong(t, Ease::Linear);
}

PW_REGISTER(Bouncy) { t.field("jump", &Bouncy::jump).field("jumpingtime", &Bouncy::jumpingtime); }
PW_REGISTER(CloudMovement) {}
PW_REGISTER(DownArrowEffect) {}
PW_REGISTER(LeftArrowEffect) {}
PW_REGISTER(IndicatorEffect) {
    t.field("xAxis", &IndicatorEffect::xAxis).field("yAxis", &IndicatorEffect::yAxis).field("time", &IndicatorEffect::time);
}

}  // namespace pw
