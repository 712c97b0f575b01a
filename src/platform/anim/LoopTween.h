#pragma once
// A tween that scene data attaches to an object: it drives the object's local transform from the
// pose it has when the component is first enabled. Enabled means running; switching the component
// off (or deactivating its object) holds it where it is, and switching it on again runs on from
// there. Runs on game time, in the Update phase.
//
//   {"type": "LoopTween", "fields": {"kind": "rotateTo", "amount": [0, 0, 15], "time": 1.5,
//                                    "easeType": "easeInOutSine", "loopType": "pingPong"}}
#include <string>

#include "platform/anim/Ease.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class LoopTween : public Component {
public:
    // "rotateTo", "rotateBy" (z degrees in amount[2]), "scaleTo", "moveTo", "moveBy".
    std::string kind = "rotateBy";
    Vec3 amount{};
    float time = 1.0f;   // one loop, seconds
    float delay = 0.0f;  // before the first loop only
    std::string easeType = "linear";
    std::string loopType = "loop";  // "none", "loop", "pingPong"

    // Seconds run since it started, the delay included (0 until first enabled).
    float elapsed() const { return float(elapsed_); }
    bool started() const { return started_; }
    // Finished: a "none" tween that has reached its end (it stays there).
    bool finished() const { return done_; }

    void OnEnable() override;
    void Update() override;

private:
    enum class Kind { RotateTo, RotateBy, ScaleTo, MoveTo, MoveBy };
    enum class Loop { None, Loop, PingPong };
    bool begin();
    void apply(float share);

    bool started_ = false;
    bool bad_ = false;   // unusable scene data, warned once; the tween does nothing
    bool done_ = false;
    Kind kind_ = Kind::RotateBy;
    Loop loop_ = Loop::Loop;
    Ease ease_ = Ease::Linear;
    Vec3 from_{}, to_{};
    double elapsed_ = 0.0;
};

}  // namespace pw
