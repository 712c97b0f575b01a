#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace pw {

PW_REGISTER(BoxCollider2D) { t.base<Collider2D>().field("size", PhysicsFields::size); }

void BoxCollider2D::setSize(Vec2 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
        Log::warning("BoxCollider2D on '" + name() + "': ignoring a non-finite size");
        return;
    }
    size_ = s;
    markShapeDirty();
}

bool BoxCollider2D::worldShape(WorldShape& out) const {
    const Transform* t = transform();
    Vec3 c = t->localToWorld().apply(Vec3(offset_, 0.0f));
    Vec3 s = t->lossyScale();
    out.circle = false;
    out.center = c.xy();
    // Box2D wants counter-clockwise boxes: the extents lose the scale's sign, the offset keeps it.
    out.half = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f};
    out.angleDeg = t->rotationZ();
    bool finite = std::isfinite(out.center.x) && std::isfinite(out.center.y) && std::isfinite(out.half.x) &&
                  std::isfinite(out.half.y) && std::isfinite(out.angleDeg);
    // A negative size is bad data, not a mirror (the scale mirrors): no shape, like a zero size.
    return finite && size_.x > 0 && size_.y > 0 && out.half.x * 2 > 1e-4f && out.half.y * 2 > 1e-4f;
}

}  // namespace pw
