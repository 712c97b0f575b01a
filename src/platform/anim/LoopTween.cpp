/*
 * Moves, turns or scales its object by time, from settings that arrive as text. The first OnEnable
 * has begin() parse and check those settings and record the start and end pose; after that Update
 * turns the time run into a loop position, eases it and hands the share to apply(). The pose is
 * computed afresh from the recorded ends on each applied frame, so rounding does not build up. Bad
 * settings or a finished run make Update return early.
 */
#include "platform/anim/LoopTween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace pw {

PW_REGISTER(LoopTween) {
    // The text fields are parsed once, in begin(), so changing kind, easeType or loopType after
    // the first enable has no effect. Time and delay are read on each Update.
    t.field("kind", &LoopTween::kind)
        .field("amount", &LoopTween::amount)
        .field("time", &LoopTween::time)
        .field("delay", &LoopTween::delay)
        .field("easeType", &LoopTween::easeType)
        .field("loopType", &LoopTween::loopType)
        .state("elapsed", [](const LoopTween& l) { return l.elapsed(); })
        .state("started", [](const LoopTween& l) { return l.started(); });
}

void LoopTween::OnEnable() {
    if (!started_) started_ = begin();
}

// Checks the settings before it reads the transform, so from_ and to_ are filled just for a usable
// tween. It returns true on failure as well, with bad_ set to keep Update idle.
bool LoopTween::begin() {
    auto warn = [this](const std::string& what) {
        Log::warning("LoopTween on '" + name() + "': " + what + "; it will not move");
        bad_ = true;
        return true;  // started, so it does not try again on every enable
    };
    if (kind == "rotateTo") kind_ = Kind::RotateTo;
    else if (kind == "rotateBy") kind_ = Kind::RotateBy;
    else if (kind == "scaleTo") kind_ = Kind::ScaleTo;
    else if (kind == "moveTo") kind_ = Kind::MoveTo;
    else if (kind == "moveBy") kind_ = Kind::MoveBy;
    else return warn("unknown kind \"" + kind + "\"");
    if (loopType == "none") loop_ = Loop::None;
    else if (loopType == "loop") loop_ = Loop::Loop;
    else if (loopType == "pingPong") loop_ = Loop::PingPong;
    else return warn("unknown loop type \"" + loopType + "\"");
    if (!easeFromName(easeType, ease_)) return warn("unknown ease \"" + easeType + "\"");
    // A negative delay passes and starts the tween part-way in: with time 1 and delay -0.5 it
    // begins at about half of the first loop.
    if (!std::isfinite(amount.x) || !std::isfinite(amount.y) || !std::isfinite(amount.z) || !std::isfinite(time) ||
        !std::isfinite(delay) || time < 0.0f)
        return warn("needs finite numbers and a time of 0 or more");

    const Transform* tr = transform();
    switch (kind_) {
        case Kind::RotateTo:
        case Kind::RotateBy:
            from_ = tr->localEulerAngles();
            to_ = from_;
            // Just z differs between the ends. RotateBy 90 from an angle of 30 runs from 30 to
            // 120.
            to_.z = kind_ == Kind::RotateTo ? amount.z : from_.z + amount.z;
            break;
        case Kind::ScaleTo:
            from_ = tr->localScale();
            to_ = amount;
            break;
        case Kind::MoveTo:
        case Kind::MoveBy:
            from_ = tr->localPosition();
            to_ = kind_ == Kind::MoveTo ? amount : from_ + amount;
            break;
    }
    return true;
}

void LoopTween::Update() {
    if (!started_ || bad_ || done_) return;
    elapsed_ += double(Time::deltaTime());
    double t = elapsed_ - double(delay);
    if (t < 0.0) return;
    const double D = double(time);
    double u;
    bool back = false;
    // Keeps a near-zero time out of the division below. A looping tween of that length then holds
    // its end pose.
    if (loop_ == Loop::None || D <= 1e-6) {
        if (loop_ == Loop::None && t >= D) {
            done_ = true;
            apply(1.0f);  // the exact end
            return;
        }
        u = D <= 1e-6 ? 1.0 : t / D;
    } else {
        // n counts the whole loops done and u is the position in the current one. With D = 2, t =
        // 3 gives n = 1 and u = 0.5, which under pingPong is a return run. n stays a double, so a
        // long run cannot overflow an int.
        double n = std::floor(t / D);
        u = t / D - n;
        back = loop_ == Loop::PingPong && std::fmod(n, 2.0) == 1.0;
    }
    float uf = float(u);
    // Mirrored before easing, so the way back retraces the same curve in reverse.
    if (back) uf = 1.0f - uf;
    apply(EaseValue(ease_, uf));
}

void LoopTween::apply(float share) {
    Transform* tr = transform();
    auto lerp = [share](Vec3 a, Vec3 b) { return a + (b - a) * share; };
    switch (kind_) {
        case Kind::RotateTo:
        case Kind::RotateBy:
            // Plain interpolation of the angle, with no search for the shorter way round: 350 to
            // 10 turns back through 340 degrees.
            tr->setLocalRotationZ(from_.z + (to_.z - from_.z) * share);
            break;
        case Kind::ScaleTo:
            tr->setLocalScale(lerp(from_, to_));
            break;
        case Kind::MoveTo:
        case Kind::MoveBy:
            tr->setLocalPosition(lerp(from_, to_));
            break;
    }
}

}  // namespace pw
