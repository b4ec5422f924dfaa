#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/mesh.h"

namespace StorageYard {

// Meshes by name, built from the renderer's primitives on first use and shared afterwards: the
// engine's primitives ("Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad") and the game's
// procedural models ("items/Lamp", "storages/Walls", "trade/Buyer", ...). A tinted model carries its
// main colour in its vertex colours, so it is built and shared once per tint.
class ModelLibrary {
public:
    using Builder = std::function<std::shared_ptr<engine::Mesh>()>;
    using TintedBuilder = std::function<std::shared_ptr<engine::Mesh>(engine::Color)>;

    // Null for an unknown name. Models that take no tint ignore it; tinted ones default to white.
    static std::shared_ptr<engine::Mesh> Get(std::string_view name,
                                             engine::Color tint = engine::Color::white);
    static bool Has(std::string_view name);
    // A later registration under the same name replaces the earlier one (and its built meshes).
    static void Register(std::string name, Builder builder);
    static void RegisterTinted(std::string name, TintedBuilder builder);
    static std::vector<std::string> Names();
};

}  // namespace StorageYard
