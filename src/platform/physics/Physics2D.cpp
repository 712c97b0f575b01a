/*
 * Static entry points that game code uses to reach the one PhysicsWorld. The overlap queries share
 * a path: reject non-finite input, sync moved transforms, collect the overlapping colliders, then
 * sort them by depth. The single-result forms run the full query and take its first entry, so they
 * depend on that order. Raycasts, gravity, layer rules and settings are handed straight to the
 * world.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DrawList.h"

namespace pw {

// Used until the renderer links its own: every object ranks the same, so ties fall to the newest.
__attribute__((weak)) int renderRankOf(const GameObject*) { return -1; }

std::function<int(const GameObject*)> Physics2D::rankProvider;

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return PhysicsWorld::get().raycast(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    // A miss gives a default hit, whose null collider makes it test false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, int layerMask) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Log::warning("Physics2D.OverlapPoint: the point is not finite; nothing overlaps");
        return {};
    }
    PhysicsWorld& w = PhysicsWorld::get();
    // Syncing has to come first, or the lookup would test shapes where they stood before their
    // transforms moved.
    w.sync();
    auto out = w.overlapPoint(p, layerMask);
    w.sortByDepth(out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 p, int layerMask) {
    auto v = OverlapPointAll(p, layerMask);
    return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) {
        Log::warning("Physics2D.OverlapCircle: centre or radius is not finite; nothing overlaps");
        return {};
    }
    PhysicsWorld& w = PhysicsWorld::get();
    w.sync();
    // A negative radius counts as 0, which leaves only the centre point to test.
    float r = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_p = {center.x, center.y};
    circle.m_radius = r;
    b2AABB box;
    // The search box is the circle's bounds widened by 0.0001, so rounding at the rim does not
    // exclude a collider. Centre (2, 3) with radius 1 gives x from 0.9999 to 3.0001 and y from
    // 1.9999 to 4.0001.
    box.lowerBound = {center.x - r - 1e-4f, center.y - r - 1e-4f};
    box.upperBound = {center.x + r + 1e-4f, center.y + r + 1e-4f};
    auto out = w.overlapShape(circle, box, layerMask);
    w.sortByDepth(out);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    auto v = OverlapCircleAll(center, radius, layerMask);
    return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vec2 a, Vec2 b, int layerMask) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        Log::warning("Physics2D.OverlapArea: a corner is not finite; nothing overlaps");
        return {};
    }
    PhysicsWorld& w = PhysicsWorld::get();
    w.sync();
    // Sorting each axis separately accepts any two opposite corners: (4, 1) and (2, 5) give lo (2,
    // 1) and hi (4, 5), hence centre (3, 3) and half extents 1 and 2.
    Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // Corners that share an x or y would make a polygon with no area, so each half extent is kept
    // at 1e-6 or more.
    float hx = std::max((hi.x - lo.x) * 0.5f, 1e-6f), hy = std::max((hi.y - lo.y) * 0.5f, 1e-6f);
    b2PolygonShape rect;
    rect.SetAsBox(hx, hy, {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0.0f);
    rect.m_radius = 0.0f;  // the rectangle is exact; only the colliders carry a skin
    b2AABB box;
    box.lowerBound = {lo.x - 1e-4f, lo.y - 1e-4f};
    box.upperBound = {hi.x + 1e-4f, hi.y + 1e-4f};
    auto out = w.overlapShape(rect, box, layerMask);
    w.sortByDepth(out);
    return out;
}

Collider2D* Physics2D::OverlapArea(Vec2 a, Vec2 b, int layerMask) {
    auto v = OverlapAreaAll(a, b, layerMask);
    return v.empty() ? nullptr : v.front();
}

Vec2 Physics2D::gravity() { return PhysicsWorld::get().gravity(); }
void Physics2D::setGravity(Vec2 g) { PhysicsWorld::get().setGravity(g); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::get().setIgnoreLayers(a, b, ignore); }
// The world answers whether two layers collide, the opposite of what is asked here, hence the
// negation.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::get().layersCollide(a, b); }

void Physics2D::loadProjectSettings(const std::string& jsonPath) { PhysicsWorld::get().loadSettings(jsonPath); }
void Physics2D::useDefaultSettings() { PhysicsWorld::get().useDefaultSettings(); }

}  // namespace pw
