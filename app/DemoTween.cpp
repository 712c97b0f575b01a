// The demo scene's tweened object: turns and pulses forever.
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/core/Registry.h"

namespace pw::app {

// Both tweens are started once and loop without end, so later changes to the fields have no effect
// on them.
struct DemoTween : Component {
    float turnDegrees = 360.0f;
    float duration = 2.0f;
    float pulse = 1.2f;
    void Start() override {
        // Each incremental loop carries on from the last end angle, and the linear ease keeps the
        // speed even where loops meet.
        Tween::LocalRotateTo(transform(), transform()->localRotationZ() + turnDegrees, duration)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        // One way takes half the duration: 2 s gives 1 s out and 1 s back.
        Tween::ScaleTo(transform(), pulse, duration / 2).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
};

}  // namespace pw::app

namespace pw {
using app::DemoTween;
PW_REGISTER(DemoTween) {
    t.field("turnDegrees", &DemoTween::turnDegrees).field("duration", &DemoTween::duration).field("pulse", &DemoTween::pulse);
}
}  // namespace pw
