#pragma once
// How a root canvas maps canvas units to pixels: a constant factor, or scaled to the screen
// against a reference resolution.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height
    float scaleFactor = 1.0f;         // constant pixel size
    float referencePixelsPerUnit = 100.0f;

    // The factor for a canvas of this many pixels; 1 (with a warning) for unusable settings.
    float computeScaleFactor(Vec2 pixels) const;
};

}  // namespace pw
