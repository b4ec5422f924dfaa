#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace StorageYard {

// A mesh renderer authored in data: the mesh by its ModelLibrary name and one material per slot.
// Mesh and materials are in place once the object is created, before the creation handlers of the
// other components (which may copy the materials).
class Model : public engine::MeshRenderer {
public:
    static constexpr int kExecutionOrder = -2000;

    std::string model;
    std::vector<engine::Ref<engine::Material>> materials;

    static void Reflect(engine::TypeBuilder<Model>& t) {
        t.Field("model", &Model::model).Field("materials", &Model::materials);
    }

protected:
    void OnCreate() override;
};

}  // namespace StorageYard
