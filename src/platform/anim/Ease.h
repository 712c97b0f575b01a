#pragma once
// Easing curves: map a tween's progress 0..1 to the share of the change applied.
#include <string>

namespace pw {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    COUNT
};

// The ease a new tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// f(0) = 0 and f(1) = 1 for every ease. `p1` is the overshoot of Back (default 1.70158), the amplitude of
// Elastic (default 1) or the number of flashes of Flash (default 3); `p2` is the period of Elastic
// (default 0.3). A value <= 0 picks the default. t is clamped to 0..1.
float EaseValue(Ease e, float t, float p1 = 0.0f, float p2 = 0.0f);

const char* easeName(Ease e);
// "OutBack", "outBack", "easeOutBack" and "linear" all work; false for an unknown name.
bool easeFromName(const std::string& name, Ease& out);

}  // namespace pw
