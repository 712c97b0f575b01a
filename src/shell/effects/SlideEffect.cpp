#include "shell/effects/SlideEffect.h"

#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

namespace pw {

RunStatic<bool> SlideEffect::isSlideEffectDone{true};

namespace {

// The turn about one named axis; an empty tween (with a warning) for any other name.
Tween turnAbout(Transform* tr, const std::string& axis, float to, float seconds) {
    if (axis == "z") return Tween::RotateTo(tr, to, seconds);
    if (axis != "x" && axis != "y") {
        Log::warning("SlideEffect on '" + tr->name() + "': no rotation axis \"" + axis + "\"");
        return {};
    }
    const bool x = axis == "x";
    Handle<Transform> h(tr);
    return Tween::To<float>(
        tr,
        [h, x] {
            const Transform* t = h.get();
            return t ? (x ? t->localEulerAngles().x : t->localEulerAngles().y) : 0.0f;
        },
        [h, x](float v) {
            if (Transform* t = h.get()) {
                Vec3 e = t->localEulerAngles();
                (x ? e.x : e.y) = v;
                t->setLocalEulerAngles(e);
            }
        },
        to, seconds);
}

}  // namespace

Routine SlideEffect::slideEffect(float angle_, float time_, float speed_, std::string axis_) {
    isSlideEffectDone = false;
    co_await WaitForSeconds(0.5f);
    // A speed above 0 sets the pace (degrees per second) in place of the time; the ease is our
    // pick for what the turn leaves open: the tweening service's default, out-quad.
    Tween turn = turnAbout(transform(), axis_, angle_, speed_ > 0.0f ? speed_ : time_);
    turn.SetSpeedBased(speed_ > 0.0f).SetEase(kDefaultEase).OnComplete([] { isSlideEffectDone = true; });
    co_await WaitForSeconds(time_);
    Destroy(this);
}

void SlideEffect::rotateDone() { isSlideEffectDone = true; }

PW_REGISTER(SlideEffect) {
    t.field("angle", &SlideEffect::angle)
        .field("time", &SlideEffect::time)
        .field("speed", &SlideEffect::speed)
        .field("axis", &SlideEffect::axis)
        .state("isSlideEffectDone", [](const SlideEffect&) { return SlideEffect::isSlideEffectDone.get(); })
        .method("rotateDone", &SlideEffect::rotateDone);
}

}  // namespace pw
