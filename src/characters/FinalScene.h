#pragma once
// Stamps a bite mark where the finger bites, but only inside the plate's area of the
// touch-eating scene, with a crunch. Kept as a plain object by the component that uses it.
#include "platform/Engine.h"

namespace pw {

class FinalScene : public Component {
public:
    // The open area that takes bites, in world units.
    static constexpr float kMinX = -2.4f, kMaxX = 2.4f, kMinY = -1.91f, kMaxY = 0.0f;

    void Start() override {}
    // A bite at (x, y) in world units; true when it landed inside the area.
    bool AddMask(float x, float y);

    std::string describe() const override;
};

// A copy of the scene's "DepthMask" bite mark at (x, y, 0), unturned, at the scene root;
// null (logged) when the scene has none.
GameObject* StampBiteMark(float x, float y, const char* who);

}  // namespace pw
