/*
 * Turns a named list of waypoints into world positions and finds such paths by name among the live
 * components, so a caller looks the path up first and then asks it for its points.
 */
#include "platform/anim/TweenPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace pw {

PW_REGISTER(TweenPath) {
    t.field("pathName", &TweenPath::pathName)
        .field("points", &TweenPath::points)
        .field("pathType", &TweenPath::pathType)
        .field("closed", &TweenPath::closed);
}

std::vector<Vec3> TweenPath::worldPoints() const {
    std::vector<Vec3> out;
    Transform* tr = transform();
    if (!points.empty()) {
        out.reserve(points.size());
        for (const Vec3& p : points) out.push_back(tr->TransformPoint(p));
    } else {
        for (Transform* ch : tr->children()) out.push_back(ch->position());
    }
    return out;
}

TweenPath* TweenPath::Find(const std::string& n) {
    const auto& all = detail::allLiveComponents();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* p = dynamic_cast<TweenPath*>(all[i]);
        // The cast gives null for other component types. Templates and paths awaiting destruction
        // are passed over, so the search goes on to a later path of the same name.
        if (!p || detail::isTemplateObject(p->gameObject()) || p->isMarkedForDestroy()) continue;
        if (p->effectiveName() == n) return p;
    }
    return nullptr;
}

}  // namespace pw
