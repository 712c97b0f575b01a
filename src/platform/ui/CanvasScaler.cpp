/*
 * Turns a canvas size in pixels into one scale factor, either the fixed one or one taken from the
 * ratios of width and height to the reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/ui/UIInternal.h"

namespace pw {

float CanvasScaler::computeScaleFactor(Vec2 px) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        if (ui::finite(scaleFactor) && scaleFactor > 0) return scaleFactor;
        ui::warnOnce(this, "scaleFactor", "CanvasScaler on '" + name() + "': scale factor must be positive; using 1");
        return 1.0f;
    }
    Vec2 ref = referenceResolution;
    // Written as negated comparisons so that NaN is caught as well, before the divisions and
    // logarithms below.
    if (!(ref.x > 0 && ref.y > 0) || !(px.x > 0 && px.y > 0) || !ui::finite(ref)) {
        ui::warnOnce(this, "reference", "CanvasScaler on '" + name() + "': unusable reference resolution; using 1");
        return 1.0f;
    }
    float wx = px.x / ref.x, wy = px.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(wx, wy);
        case ScreenMatchMode::Shrink: return std::max(wx, wy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float match = ui::finite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f;
    // Blending the logarithms lets opposite ratios cancel. For 1600x300 against 800x600, wx is 2
    // and wy 0.5, so the logs are 1 and -1; a match of 0.5 gives 2^0 = 1, where a plain average
    // would give 1.25.
    return std::pow(2.0f, Mathf::Lerp(std::log2(wx), std::log2(wy), match));
}

PW_REGISTER(CanvasScaler) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace pw
