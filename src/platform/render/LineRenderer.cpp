/*
 * Keeps a list of every live line component and turns the drawable ones into DrawItems. The
 * constructor adds a line to the list and the destructor removes it; provide walks the list and
 * signature hashes it, and a static object hands both to the draw system at start-up. Points and
 * their count are separate public fields that can disagree, so the readers clamp to the count and
 * fill gaps, while the setters bring the two back in step. Simplify thins the stored points
 * through an iterative range splitter.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/SortingLayer.h"

namespace pw {

PW_REGISTER(LineRenderer) {
    t.field("positionCount", &LineRenderer::positionCount)
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("material", &LineRenderer::material)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("sortingLayerName", &LineRenderer::sortingLayerName)
        .field("sortingLayerID", &LineRenderer::sortingLayerID)
        .method("setPositionCount", &LineRenderer::setPositionCount)
        .method("Simplify", &LineRenderer::Simplify);
}

namespace {

std::vector<LineRenderer*>& lines() {
    static std::vector<LineRenderer*> v;
    return v;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void provide(DrawList& out) {
    for (LineRenderer* l : lines()) {
        if (!l->isActiveAndEnabled() || l->positionCount < 2) continue;
        DrawItem it;
        it.kind = DrawKind::Line;
        it.owner = l->gameObject();
        it.points = l->worldPoints();
        // One NaN or infinite coordinate drops the whole line, not just that point.
        if (!std::all_of(it.points.begin(), it.points.end(), finite)) continue;
        float z = 0;
        for (const Vec3& p : it.points) z += p.z;
        // The line sorts by the mean z of its points: z values 0, 0 and 3 give 1. The count test
        // above guarantees at least two points, so the division is never by zero.
        it.sortZ = z / float(it.points.size());
        it.sortingLayer = SortingLayer::idOf(l->sortingLayerName, l->sortingLayerID);
        it.sortingOrder = l->sortingOrder;
        it.treeOrder = treeOrderOf(it.owner);
        it.creation = l->instanceId();
        const Color tint = l->material.color;
        it.color = {l->startColor.r * tint.r, l->startColor.g * tint.g, l->startColor.b * tint.b, l->startColor.a * tint.a};
        it.lineEndColor = {l->endColor.r * tint.r, l->endColor.g * tint.g, l->endColor.b * tint.b, l->endColor.a * tint.a};
        it.lineGradient = true;
        it.lineWidth = l->startWidth;
        it.lineEndWidth = l->endWidth;
        it.lineLoop = l->loop;
        it.plainColor = l->material.plainColorFallback();
        out.push_back(std::move(it));
    }
}

// What the provider's items and their order read besides the hierarchy: each line's switch,
// points (their mean z, and whether they can be drawn), sorting layer and order, and its transform.
uint64_t signature() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // Floats are hashed by bit pattern, so even the smallest change in a coordinate changes the
    // input to the hash.
    auto bits = [](float f) { return uint64_t(std::bit_cast<uint32_t>(f)); };
    for (const LineRenderer* l : lines()) {
        mix(l->instanceId());
        // The flags take bits 0 and 1 and the count starts at bit 2, so they cannot overlap: an
        // enabled world-space line of 5 points mixes 1 + 2 + 20 = 23.
        mix(uint64_t(l->enabled()) | uint64_t(l->useWorldSpace) << 1 | uint64_t(uint32_t(l->positionCount)) << 2);
        mix(uint64_t(uint32_t(l->sortingOrder)) | uint64_t(uint32_t(l->sortingLayerID)) << 32);
        if (!l->sortingLayerName.empty()) mix(std::hash<std::string>()(l->sortingLayerName));
        // Only stored points within the count are hashed. Missing ones read as a fixed default, so
        // the count mixed above already covers them.
        const size_t n = std::min(l->positions.size(), size_t(std::max(l->positionCount, 0)));
        for (size_t i = 0; i < n; ++i) {
            const Vec3& p = l->positions[i];
            mix(bits(p.x) | bits(p.y) << 32);
            mix(bits(p.z));
        }
        mix(l->transform()->anyStamp());
    }
    return h;
}

struct Registration {
    Registration() { render::addSignedDrawProvider(provide, signature); }
} const g_registration;

// Distance from p to the segment a-b in the xy plane (lines are drawn flat).
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ab = b.xy() - a.xy(), ap = p.xy() - a.xy();
    const float len2 = ab.sqrMagnitude();
    // A closed stroke can start and end on the same spot; the distance to that spot is used, which
    // avoids dividing by zero.
    if (len2 <= 0) return ap.magnitude();
    // The clamp measures to the segment and not to its endless line: for a = (0, 0), b = (10, 0)
    // and p = (12, 0), t is cut from 1.2 to 1 and the distance is 2.
    const float t = Mathf::Clamp01(Vec2::Dot(ap, ab) / len2);
    return (ap - ab * t).magnitude();
}

// Marks in keep the inner points that must stay; the caller marks both ends itself. The farthest
// point of a range splits it in two when it lies more than tol away. For (0, 0), (5, 4), (10, 0)
// the middle is 4 away, so tolerance 1 keeps it and tolerance 4 drops it.
void simplifyRange(const std::vector<Vec3>& pts, size_t first, size_t last, float tol, std::vector<bool>& keep) {
    // Iterative: long strokes must not recurse thousands deep.
    std::vector<std::pair<size_t, size_t>> todo{{first, last}};
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        if (b <= a + 1) continue;
        float worst = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            float d = distanceToSegment(pts[i], pts[a], pts[b]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tol) {
            keep[at] = true;
            todo.push_back({a, at});
            todo.push_back({at, b});
        }
    }
}

}  // namespace

LineRenderer::LineRenderer() { lines().push_back(this); }
// The list holds raw pointers, so a line left in it after destruction would be read by provide and
// signature.
LineRenderer::~LineRenderer() { std::erase(lines(), this); }

void LineRenderer::Awake() {
    // Scene data that lists points without a count means all of them.
    if (positionCount == 0 && !positions.empty()) positionCount = int(positions.size());
    // This runs after the zero test, so a negative count ends as 0 even when points are listed.
    if (positionCount < 0) {
        Log::warning("LineRenderer on '" + name() + "': negative positionCount; 0 used");
        positionCount = 0;
    }
}

// Shrinking discards the points past the count for good; growing appends default ones.
void LineRenderer::fit() {
    if (positionCount < 0) positionCount = 0;
    positions.resize(size_t(positionCount));
}

void LineRenderer::setPositionCount(int n) {
    if (n < 0) {
        Log::warning("LineRenderer on '" + name() + "': positionCount " + std::to_string(n) + " refused");
        return;
    }
    positionCount = n;
    fit();
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount)
        throw IndexOutOfRange("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                              std::to_string(positionCount - 1));
    // The index was checked against the count, but the list may still be shorter, so it is sized
    // before the write.
    fit();
    positions[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount)
        throw IndexOutOfRange("LineRenderer.GetPosition: index " + std::to_string(index) + " outside 0.." +
                              std::to_string(positionCount - 1));
    return size_t(index) < positions.size() ? positions[size_t(index)] : Vec3{};
}

void LineRenderer::SetPositions(const std::vector<Vec3>& ps) {
    positions = ps;
    positionCount = int(ps.size());
}

std::vector<Vec3> LineRenderer::GetPositions() const {
    std::vector<Vec3> out(size_t(std::max(0, positionCount)));
    for (size_t i = 0; i < out.size() && i < positions.size(); ++i) out[i] = positions[i];
    return out;
}

// Distances are measured in xy on the stored points, so the tolerance is in their own units and a
// bend in z alone does not save a point. Tolerance 0 drops only points exactly on the segment.
void LineRenderer::Simplify(float tolerance) {
    if (!std::isfinite(tolerance) || tolerance < 0) {
        Log::warning("LineRenderer.Simplify on '" + name() + "': bad tolerance; nothing simplified");
        return;
    }
    std::vector<Vec3> pts = GetPositions();
    if (pts.size() < 3) return;
    std::vector<bool> keep(pts.size(), false);
    keep.front() = keep.back() = true;
    simplifyRange(pts, 0, pts.size() - 1, tolerance, keep);
    std::vector<Vec3> out;
    for (size_t i = 0; i < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    SetPositions(out);
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    // GetPositions returns a copy, so the transform below never alters the stored local points.
    std::vector<Vec3> pts = GetPositions();
    if (!useWorldSpace) {
        const Affine2& m = transform()->localToWorld();
        for (Vec3& p : pts) p = m.apply(p);
    }
    return pts;
}

}  // namespace pw
