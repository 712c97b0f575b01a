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

struct Registration {
    Registration() { addDrawProvider(provide); }
} const g_registration;

}  // namespace

namespace render {
uint64_t spriteRenderersSignature() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const SpriteRenderer* r : renderers()) {
        mix(r->instanceId());
        mix(uint64_t(r->enabled()));
        mix(uint64_t(uint32_t(r->sortingOrder)));
        mix(uint64_t(uint32_t(r->sortingLayerID)));
        mix(std::hash<std::string>()(r->sortingLayerName));
        mix(reinterpret_cast<uintptr_t>(r->sprite));
        mix(uint64_t(r->flipX) | uint64_t(r->flipY) << 1);
    }
    return h;
}
}  // namespace render

SpriteRenderer::SpriteRenderer() { renderers().push_back(this); }
SpriteRenderer::~SpriteRenderer() { std::erase(renderers(), this); }

Vec2 SpriteRenderer::worldSize() const { return sprite ? sprite->worldSize() : Vec2{}; }

}  // namespace pw
