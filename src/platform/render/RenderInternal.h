#pragma once
// Shared between the renderer and this module's components only.
#include <cstdint>
#include <functional>

#include "platform/render/DrawList.h"

namespace pw::render {

// A provider whose items' order the renderer can check without running it: `signature` changes
// whenever anything but the hierarchy that its items or their sort keys depend on changes.
void addSignedDrawProvider(std::function<void(DrawList&)> provider, std::function<uint64_t()> signature);
// Rises whenever the list of sorting layers changes.
uint64_t sortingLayersVersion();
// Fills sprite and image items from their owners' enabled ShaderEffect.
void applyShaderEffects(DrawList& items);

}  // namespace pw::render
