/*
 * Keeps one table of 32 layer names and turns names into layer numbers and mask bits, so renaming
 * a layer changes masks built later but not those already built.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    // If layer 3 is named "Enemy", then {"Default", "Enemy"} gives 1 | 8 = 9; a repeated name sets
    // the same bit again.
    for (std::string_view name : layerNames)
        if (const int layer = Layers::NameToLayer(name); layer >= 0) mask.value |= 1u << layer;
    return mask;
}

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : none;
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers.SetName: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Layers::ResetNames() {
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
}

}  // namespace engine
