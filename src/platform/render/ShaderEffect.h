#pragma once
// Shader-effect state a sprite or image carries: clipping from each side (fractions of the
// picture, as game code adds them; drawing clamps to 0..1), glow and shine switches and a
// dissolve amount. The renderer approximates the look; the values are the state game code reads.
#include "platform/core/Component.h"

namespace pw {

struct DrawItem;
class GameObject;

class ShaderEffect : public Component {
public:
    ShaderEffect();
    ~ShaderEffect() override;

    float clipFromLeft = 0.0f;
    float clipFromRight = 0.0f;
    float clipFromTop = 0.0f;
    float clipFromBottom = 0.0f;
    bool glow = false;
    float glowStrength = 1.0f;
    bool shine = false;
    float shineStrength = 1.0f;
    float dissolve = 0.0f;  // 0 whole .. 1 gone; not clamped, so game code can count past 1

    void SetGlow(bool on) { glow = on; }
    void SetShine(bool on) { shine = on; }
    void SetDissolve(float amount) { dissolve = amount; }
    void ClearClip() { clipFromLeft = clipFromRight = clipFromTop = clipFromBottom = 0.0f; }

    // Copies the effect on `go` (when it has an enabled one) into a draw item. The renderer does this
    // for every sprite and image item before drawing, so providers need not.
    static void applyTo(const GameObject* go, DrawItem& item);
};

}  // namespace pw
