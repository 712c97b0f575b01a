#pragma once
// A renderer's material: a shader by name and a colour. Every known shader draws the
// picture tinted by the colour; an unknown name logs once and draws a plain colour.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace pw {

struct Material {
    std::string shaderName = "Sprites/Default";
    Color color = Color::white();

    Material() = default;
    explicit Material(const std::string& shader);  // logs once when the shader is unknown
    // True when the shader is unknown and the material falls back to a plain colour.
    bool plainColorFallback() const { return !ShaderExists(shaderName); }
    static bool ShaderExists(const std::string& name);
};

template <> struct StructFields<Material> {
    static void fields(FieldSet<Material>& f) {
        f.add("shader", &Material::shaderName);
        f.add("color", &Material::color);
    }
};

}  // namespace pw
