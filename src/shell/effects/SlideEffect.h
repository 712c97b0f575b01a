#pragma once
// A one-off turn that code asks for: after half a second the object turns to `angle` about
// `axis`, and the component then removes itself. isSlideEffectDone tells callers the turn is over.
#include <string>

#include "platform/Engine.h"
#include "platform/core/RunStatic.h"

namespace pw {

class SlideEffect : public Component {
public:
    float angle = 0.0f;
    float time = 0.0f;
    float speed = 0.0f;
    std::string axis;  // "x", "y" or "z"
    static RunStatic<bool> isSlideEffectDone;

    SlideEffect() = default;
    SlideEffect(float angle_, float time_, float speed_, std::string axis_)
        : angle(angle_), time(time_), speed(speed_), axis(std::move(axis_)) {}

    // Started by code: fx->StartCoroutine(fx->slideEffect(...), "slideEffect").
    Routine slideEffect(float angle_, float time_, float speed_, std::string axis_);
    void rotateDone();
};

}  // namespace pw
