/*
 * Turns a circle collider's local radius and offset into a world-space circle, using the transform
 * as it is at the time of the call.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace pw {

PW_REGISTER(CircleCollider2D) { t.base<Collider2D>().field("radius", PhysicsFields::radius); }

void CircleCollider2D::setRadius(float r) {
    if (!std::isfinite(r)) {
        Log::warning("CircleCollider2D on '" + name() + "': ignoring a non-finite radius");
        return;
    }
    radius_ = r;
    markShapeDirty();
}

bool CircleCollider2D::worldShape(WorldShape& out) const {
    const Transform* t = transform();
    Vec3 c = t->localToWorld().apply(Vec3(offset_, 0.0f));
    Vec3 s = t->lossyScale();
    out.circle = true;
    out.center = c.xy();
    // A circle stays round under uneven scale: radius 0.5 at scale (-3, 2) becomes 1.5.
    out.radius = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
    out.angleDeg = 0;
    bool finite = std::isfinite(out.center.x) && std::isfinite(out.center.y) && std::isfinite(out.radius);
    // The radius keeps its own sign, so zero and negative radii fail here along with tiny ones.
    return finite && out.radius * 2 > 1e-4f;
}

}  // namespace pw
