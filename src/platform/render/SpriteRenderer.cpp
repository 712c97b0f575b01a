/*
 * Keeps a list of the living SpriteRenderers and turns it into draw items when the render side
 * asks. The constructor and destructor maintain the list, provide builds one world-space quad for
 * each active renderer that has a sprite, and signature condenses the state behind those items
 * into one number. The two functions are registered as a pair: a new field that decides whether an
 * item exists or where it sorts belongs in both.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteField.h"

namespace pw {

// The sprite field goes through the FieldCodec in SpriteField.h, so it is stored by name and that
// include must stay.
PW_REGISTER(SpriteRenderer) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .field("sortingLayerID", &SpriteRenderer::sortingLayerID)
        .method("SetSprite", &SpriteRenderer::SetSprite);
}

namespace {

// Holds plain pointers without owning them. The static sits inside the function so that it exists
// before its first use, whatever the order of static initialisation.
std::vector<SpriteRenderer*>& renderers() {
    static std::vector<SpriteRenderer*> v;
    return v;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void provide(DrawList& out) {
    for (SpriteRenderer* r : renderers()) {
        if (!r->sprite || !r->isActiveAndEnabled()) continue;
        const Sprite* sp = r->sprite;
        const Transform* t = r->transform();
        const Affine2& m = t->localToWorld();
        const Vec2 ws = sp->worldSize();
        // The pivot is the local origin. A 200x100 picture at 100 pixels per unit is 2x1 units;
        // with pivot (0.25, 0.5) x runs from -0.5 to 1.5, and flipX turns that into -1.5 to 0.5.
        float x0 = -sp->pivot.x * ws.x, x1 = (1 - sp->pivot.x) * ws.x;
        float y0 = -sp->pivot.y * ws.y, y1 = (1 - sp->pivot.y) * ws.y;
        // Flips mirror about the pivot; the quad keeps its corner order and the picture is mirrored.
        if (r->flipX) {
            const float a = x0;
            x0 = -x1;
            x1 = -a;
        }
        if (r->flipY) {
            const float a = y0;
            y0 = -y1;
            y1 = -a;
        }
        DrawItem it;
        it.kind = DrawKind::Sprite;
        it.owner = r->gameObject();
        it.corners[0] = m.apply({x0, y0, 0});
        it.corners[1] = m.apply({x0, y1, 0});
        it.corners[2] = m.apply({x1, y1, 0});
        it.corners[3] = m.apply({x1, y0, 0});
        it.sortZ = m.tz;
        // Checked after the transform is applied, so a bad pose, pivot or size is caught alike. A
        // NaN sortZ would also break the ordering that sorting relies on.
        if (!finite(it.corners[0]) || !finite(it.corners[1]) || !finite(it.corners[2]) || !finite(it.corners[3]) ||
            !std::isfinite(it.sortZ)) {
            if (!r->warnedBadPose) {
                r->warnedBadPose = true;
                Log::warning("SpriteRenderer on '" + r->name() + "': its transform is not a number; not drawn");
            }
            continue;
        }
        it.sortingLayer = SortingLayer::idOf(r->sortingLayerName, r->sortingLayerID);
        it.sortingOrder = r->sortingOrder;
        it.treeOrder = treeOrderOf(it.owner);
        it.creation = r->instanceId();
        it.sprite = sp;
        it.color = r->color;
        it.flipX = r->flipX;
        it.flipY = r->flipY;
        out.push_back(std::move(it));
    }
}

// What the provider's items and their order read besides the hierarchy: each renderer's switch,
// picture, sorting layer and order, and its transform (z, and a pose that cannot be drawn). Asked on
// every rank query, so one cheap term a renderer: its fields spread by odd multipliers, so that any
// one of them changing changes the whole.
uint64_t signature() {
    uint64_t h = 0;
    for (const SpriteRenderer* r : renderers()) {
        uint64_t v = r->instanceId() * 0x9E3779B97F4A7C15ull;
        // The order is shifted by one to leave bit 0 for the switch. Going through uint32_t stops
        // sign extension: -1 becomes 0xFFFFFFFF and fills bits 1 to 32 only.
        v ^= (uint64_t(r->enabled()) | uint64_t(uint32_t(r->sortingOrder)) << 1) * 0xC2B2AE3D27D4EB4Full;
        v ^= uint64_t(uint32_t(r->sortingLayerID)) * 0x165667B19E3779F9ull;
        v ^= uint64_t(reinterpret_cast<uintptr_t>(r->sprite)) * 0xD6E8FEB86659FD93ull;
        v ^= r->gameObject()->transform()->anyStamp() * 0xFF51AFD7ED558CCDull;
        if (!r->sortingLayerName.empty()) v ^= std::hash<std::string>()(r->sortingLayerName);
        // Multiplying before adding makes the position in the list count, not just the set of
        // renderers.
        h = h * 1099511628211ull + v;
    }
    return h;
}

struct Registration {
    Registration() { render::addSignedDrawProvider(provide, signature); }
} const g_registration;

}  // namespace

// Both change the list that provide and signature walk, so no renderer may be created or destroyed
// during those loops.
SpriteRenderer::SpriteRenderer() { renderers().push_back(this); }
SpriteRenderer::~SpriteRenderer() { std::erase(renderers(), this); }

Vec2 SpriteRenderer::worldSize() const { return sprite ? sprite->worldSize() : Vec2{}; }

}  // namespace pw
