#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace StorageYard {

// Meshes by name, built from the renderer's primitives on first use and shared afterwards: the
// engine's primitives ("Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad") and the game's
// procedural models ("items/Lamp", "storages/Walls", ...).
class ModelLibrary {
public:
    using Builder = std::function<std::shared_ptr<engine::Mesh>()>;

    // Null for an unknown name.
    static std::shared_ptr<engine::Mesh> Get(std::string_view name);
    static bool Has(std::string_view name);
    // A later registration under the same name replaces the earlier one (and its built mesh).
    static void Register(std::string name, Builder builder);
    static std::vector<std::string> Names();
};

}  // namespace StorageYard
