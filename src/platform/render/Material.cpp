/*
 * Checks shader names by exact, case-sensitive comparison with a fixed list and warns when a
 * material is constructed with an unknown one.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/core/Log.h"

namespace pw {

namespace {
constexpr std::array<const char*, 12> kShaders = {
    "Sprites/Default", "Sprites/Diffuse", "UI/Default",  "Diffuse",          "Legacy Shaders/Diffuse", "Standard",
    "Unlit/Color",     "Unlit/Texture",   "Unlit/Transparent", "Particles/Standard Unlit", "Mobile/Diffuse", "Default-Line"};
}

bool Material::ShaderExists(const std::string& name) {
    return std::any_of(kShaders.begin(), kShaders.end(), [&](const char* s) { return name == s; });
}

Material::Material(const std::string& shader) : shaderName(shader) {
    // Shared by all materials, so a repeated unknown name stays silent. Assigning shaderName
    // directly skips this warning, though plainColorFallback still sees the new name.
    static std::set<std::string> warned;
    if (!ShaderExists(shader) && warned.insert(shader).second)
        Log::warning("Shader \"" + shader + "\" is not known; its material draws a plain colour");
}

}  // namespace pw
