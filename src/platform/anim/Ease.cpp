/*
 * Shapes tween progress into the share of a change to apply: one switch picks the curve, and small
 * helpers hold the power, bounce, elastic and flash shapes. EaseValue settles the two ends and NaN
 * before the switch, so the formulas see a t strictly between 0 and 1. Elastic and bounce exist
 * only as Out curves, and their In and InOut forms are mirrored and half-scaled calls of those. A
 * name table parallel to the enum turns an ease into text and back. No state is kept between
 * calls.
 */
#include "platform/anim/Ease.h"

#include <cctype>
#include <cmath>

namespace pw {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabola pieces that meet at height 1, with the low points between them rising to 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second piece applies: t becomes about -0.045, so the result
// is 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float inPow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float outPow(float t, int n) { return 1.0f - inPow(1.0f - t, n); }
// Joins two half-size power curves at t = 0.5. With n = 2, t = 0.25 gives 0.25 / 2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float inOutPow(float t, int n) {
    return t < 0.5f ? inPow(2.0f * t, n) / 2.0f : 1.0f - inPow(2.0f - 2.0f * t, n) / 2.0f;
}

float outElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s;
    // asin(1 / a) needs an amplitude of at least 1, so smaller ones are raised to 1. The shift s
    // makes the sine term -1 at t = 0, which the final + 1 cancels. With a = 1 and p = 0.3, s is
    // 0.075.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

// On for the first half of each of n blinks; ends on.
float flash(float t, float n) {
    // The end needs its own case, because the last blink is in its off half just before t = 1.
    // With n = 3, t = 0.4 gives phase 1.2 and is on, while t = 0.5 gives 1.5 and is off.
    if (t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    float phase = t * n;
    return phase - std::floor(phase) < 0.5f ? 1.0f : 0.0f;
}

}  // namespace

float EaseValue(Ease e, float t, float p1, float p2) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    // p1 is read three ways, depending on the ease. A NaN parameter fails the comparison too and
    // so takes the default.
    const float back = p1 > 0.0f ? p1 : 1.70158f;
    const float amp = p1 > 0.0f ? p1 : 1.0f;
    const float period = p2 > 0.0f ? p2 : 0.3f;
    const float flashes = p1 > 0.0f ? p1 : 3.0f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
        // Dips below 0 on the way: at t = 0.5 with the default overshoot it gives about -0.088.
        // Code that applies the share must therefore extrapolate, not clamp.
        case Ease::InBack: return (back + 1.0f) * t * t * t - back * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
        }
        case Ease::InOutBack: {
            float c = back * 1.525f;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: return 1.0f - outElastic(1.0f - t, amp, period);
        case Ease::OutElastic: return outElastic(t, amp, period);
        case Ease::InOutElastic:
            return t < 0.5f ? (1.0f - outElastic(1.0f - 2.0f * t, amp, period)) / 2.0f
                            : (1.0f + outElastic(2.0f * t - 1.0f, amp, period)) / 2.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash: return flash(t, flashes);
        // Progress is eased before the blinks are counted, so this one starts with long blinks and
        // ends with short ones. The result is still just 0 or 1.
        case Ease::InFlash: return flash(inPow(t, 2), flashes);
        case Ease::OutFlash: return flash(outPow(t, 2), flashes);
        case Ease::InOutFlash: return flash(inOutPow(t, 2), flashes);
        case Ease::COUNT: break;
    }
    return t;
}

// Must stay in the order of the enum, since the index is the enum value. The assertion below
// compares the lengths, so two swapped names would still compile.
static const char* const kNames[] = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",  "Flash",      "InFlash",   "OutFlash",    "InOutFlash"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == int(Ease::COUNT));

// A value outside the enum gives "?", never null.
const char* easeName(Ease e) {
    int i = int(e);
    return i >= 0 && i < int(Ease::COUNT) ? kNames[i] : "?";
}

bool easeFromName(const std::string& name, Ease& out) {
    std::string n;
    for (char ch : name) n += char(std::tolower(static_cast<unsigned char>(ch)));
    // The prefix goes only when something follows it, so a bare "ease" is looked up as it stands
    // and not found. On failure `out` keeps its old value.
    if (n.rfind("ease", 0) == 0 && n.size() > 4) n = n.substr(4);
    for (int i = 0; i < int(Ease::COUNT); ++i) {
        std::string k;
        for (const char* p = kNames[i]; *p; ++p) k += char(std::tolower(static_cast<unsigned char>(*p)));
        if (k == n) {
            out = Ease(i);
            return true;
        }
    }
    return false;
}

}  // namespace pw
