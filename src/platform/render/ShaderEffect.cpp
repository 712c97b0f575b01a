/*
 * Tracks the live ShaderEffect components and copies their values onto draw items. The constructor
 * and destructor keep a shared list up to date; applyShaderEffects uses it to pick out objects
 * with an active effect, and applyTo then fills in each matching item.
 */
#include "platform/render/ShaderEffect.h"

#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderInternal.h"

namespace pw {

PW_REGISTER(ShaderEffect) {
    t.field("clipFromLeft", &ShaderEffect::clipFromLeft)
        .field("clipFromRight", &ShaderEffect::clipFromRight)
        .field("clipFromTop", &ShaderEffect::clipFromTop)
        .field("clipFromBottom", &ShaderEffect::clipFromBottom)
        .field("glow", &ShaderEffect::glow)
        .field("glowStrength", &ShaderEffect::glowStrength)
        .field("shine", &ShaderEffect::shine)
        .field("shineStrength", &ShaderEffect::shineStrength)
        .field("dissolve", &ShaderEffect::dissolve)
        .method("SetGlow", &ShaderEffect::SetGlow)
        .method("SetShine", &ShaderEffect::SetShine)
        .method("SetDissolve", &ShaderEffect::SetDissolve)
        .method("ClearClip", &ShaderEffect::ClearClip);
}

namespace {
// Made on first use, so it exists before the first component adds itself.
std::vector<ShaderEffect*>& effects() {
    static std::vector<ShaderEffect*> v;
    return v;
}
}  // namespace

ShaderEffect::ShaderEffect() { effects().push_back(this); }
ShaderEffect::~ShaderEffect() { std::erase(effects(), this); }

namespace render {
void applyShaderEffects(DrawList& items) {
    if (effects().empty()) return;
    // Built once per call, so an item without an effect costs a hash lookup instead of a component
    // search.
    std::unordered_map<const GameObject*, const ShaderEffect*> on;
    for (const ShaderEffect* e : effects())
        if (e->isActiveAndEnabled()) on.emplace(e->gameObject(), e);
    if (on.empty()) return;
    for (DrawItem& it : items) {
        // Items of other kinds keep the values they came with.
        if (it.kind != DrawKind::Sprite && it.kind != DrawKind::Rect) continue;
        if (on.count(it.owner)) ShaderEffect::applyTo(it.owner, it);
    }
}
}  // namespace render

void ShaderEffect::applyTo(const GameObject* go, DrawItem& item) {
    if (!go) return;
    const ShaderEffect* e = go->GetComponent<ShaderEffect>();
    if (!e || !e->enabled()) return;
    item.clipFromLeft = e->clipFromLeft;
    item.clipFromRight = e->clipFromRight;
    item.clipFromTop = e->clipFromTop;
    item.clipFromBottom = e->clipFromBottom;
    // Switch and strength fold into one number: with glow off and glowStrength 1, the item gets 0.
    item.glow = e->glow ? e->glowStrength : 0.0f;
    item.shine = e->shine ? e->shineStrength : 0.0f;
    item.dissolve = e->dissolve;
}

}  // namespace pw
