#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/asset.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind : uint8_t {
    Lit,    // one directional light, ambient from sky and ground
    Unlit,  // the colour as it is
};

// Named colour and float values; the base of materials and of per-renderer overrides.
class MaterialProperties {
public:
    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    // The stored colour, or `fallback` when the name is unknown.
    Color GetColor(std::string_view name, Color fallback = Color::clear) const;
    void SetColor(std::string_view name, Color value);
    bool HasFloat(std::string_view name) const { return FindFloat(name) != nullptr; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);
    bool empty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }

    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

protected:
    const Color* FindColor(std::string_view name) const;
    const float* FindFloat(std::string_view name) const;

private:
    // Few entries per material: a flat list beats a map and keeps copies cheap.
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

// Overrides applied to one renderer's draws without copying its material.
class MaterialPropertyBlock : public MaterialProperties {};

// How a surface is drawn. Shared by reference between renderers; a renderer that changes its
// material works on its own copy (MeshRenderer::material()).
class Material : public Asset, public MaterialProperties {
public:
    static constexpr const char* kDefaultMainColor = "_BaseColor";
    // A shine band across the mesh while the material (or the renderer's block) has this float.
    // The band lies along the mesh's local x + y diagonal; the offset is in hundredths of mesh
    // units, so -100..100 sweeps a unit cube from one corner to the other.
    static constexpr const char* kLightRayOffset = "_LightRay_Offset";
    static constexpr const char* kLightRayWidth = "_LightRay_Width";        // half width, mesh units
    static constexpr const char* kLightRayStrength = "_LightRay_Strength";  // 0 none .. 1 white
    static constexpr float kLightRayOffsetScale = 0.01f;
    static constexpr float kLightRayDefaultWidth = 0.18f;
    static constexpr float kLightRayDefaultStrength = 0.8f;

    explicit Material(std::string name = "Material", Color color = Color::white,
                      ShaderKind shader = ShaderKind::Lit);

    ShaderKind shader = ShaderKind::Lit;
    // Blended after every opaque surface, farthest first, without writing depth (a fading roof).
    bool transparent = false;
    std::shared_ptr<Texture> mainTexture;
    // Which colour property the shader shows: authored materials may drive it from a named colour.
    std::string mainColorProperty = kDefaultMainColor;

    Color color() const { return GetColor(mainColorProperty, Color::white); }
    void SetMainColor(Color value) { SetColor(mainColorProperty, value); }

    // A copy named "<name> (Instance)".
    std::unique_ptr<Material> Clone() const;
};

}  // namespace engine
