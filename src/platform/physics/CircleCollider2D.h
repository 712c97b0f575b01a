#pragma once
// A circle collider: the radius is scaled by the larger of the object's world x/y scales.
#include "platform/physics/Collider2D.h"

namespace pw {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    bool worldShape(WorldShape& out) const override;

private:
    friend struct PhysicsFields;
    float radius_ = 0.5f;
};

}  // namespace pw
