/*
 * Stores named colours and floats in flat lists searched from the front, and builds and copies
 * materials on top of them. Setters replace an existing entry or append a new one, so a name
 * occurs once per list.
 */
#include "engine/render/material.h"

namespace engine {

// The pointer leads into the vector, so it must not be kept across a call that adds or clears
// colours.
const Color* MaterialProperties::FindColor(std::string_view name) const {
    for (const auto& [key, value] : colors_)
        if (key == name) return &value;
    return nullptr;
}

const float* MaterialProperties::FindFloat(std::string_view name) const {
    for (const auto& [key, value] : floats_)
        if (key == name) return &value;
    return nullptr;
}

Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
    const Color* c = FindColor(name);
    return c ? *c : fallback;
}

void MaterialProperties::SetColor(std::string_view name, Color value) {
    for (auto& [key, stored] : colors_)
        if (key == name) {
            stored = value;
            return;
        }
    colors_.emplace_back(std::string(name), value);
}

float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
    const float* f = FindFloat(name);
    return f ? *f : fallback;
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    for (auto& [key, stored] : floats_)
        if (key == name) {
            stored = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

Material::Material(std::string name, Color color, ShaderKind shaderKind) : shader(shaderKind) {
    SetName(std::move(name));
    // The colour property name already has its default here, since members are initialised before
    // the constructor body.
    SetMainColor(color);
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(GetName() + " (Instance)", color(), shader);
    // Replaces both lists, including the colour the constructor just stored under the default
    // name, so the copy holds exactly the source's entries.
    static_cast<MaterialProperties&>(*copy) = static_cast<const MaterialProperties&>(*this);
    copy->transparent = transparent;
    // The texture itself is shared with the source, not duplicated.
    copy->mainTexture = mainTexture;
    copy->mainColorProperty = mainColorProperty;
    return copy;
}

}  // namespace engine
