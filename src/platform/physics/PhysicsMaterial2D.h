#pragma once
// A surface for 2D colliders: how much it grips and how much it bounces. Scene data writes it as
// {"friction": f, "bounciness": b} (PhysicsMaterial2DField.h); a collider without one keeps the
// world's defaults.
namespace pw {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;  // 0 no bounce, 1 keeps all its speed
};

}  // namespace pw
