#pragma once
// Shared between the renderer and this module's components only.
#include <cstdint>

#include "platform/render/DrawList.h"

namespace pw::render {

// Changes whenever a renderer's sorting state changes, so queries know to sort again.
uint64_t spriteRenderersSignature();
uint64_t lineRenderersSignature();
// Fills sprite and image items from their owners' enabled ShaderEffect.
void applyShaderEffects(DrawList& items);

}  // namespace pw::render
