#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/data/reflection.h"

namespace engine {

// A set of the 32 object layers, one bit per layer. Authored as {"value": bits}.
struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;

    static void Reflect(TypeBuilder<LayerMask>& t) { t.Field("value", &LayerMask::value); }
};

// The names of the 32 layers. Layer 0 is "Default"; the others are unnamed until a project names them.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Returns false (and logs why) for an out-of-range layer.
    static bool SetName(int layer, std::string name);
    static void ResetNames();

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
