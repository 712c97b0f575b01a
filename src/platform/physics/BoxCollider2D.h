#pragma once
// A box collider: size and offset in local units, scaled by the object's world scale.
#include "platform/physics/Collider2D.h"

namespace pw {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

protected:
    bool worldShape(WorldShape& out) const override;

private:
    friend struct PhysicsFields;
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace pw
