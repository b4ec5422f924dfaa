#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace StorageYard {

// A mesh renderer authored in data: the mesh by its ModelLibrary name and one material per slot.
// Mesh and materials are in place once the object is created, before the creation handlers of the
// other components (which may copy the materials). A tinted model takes `color`, or, with a
// `palette`, the palette's next colour in turn (buyers in varied shirts, without drawing from the
// game's random sequence). A `shadowRadius` above 0 puts a blob shadow under moving things.
class Model : public engine::MeshRenderer {
public:
    static constexpr int kExecutionOrder = -2000;

    std::string model;
    std::vector<engine::Ref<engine::Material>> materials;
    engine::Color color = engine::Color::white;
    std::vector<engine::Color> palette;
    float shadowRadius = 0.0f;

    static void Reflect(engine::TypeBuilder<Model>& t) {
        t.Field("model", &Model::model)
            .Field("materials", &Model::materials)
            .Field("color", &Model::color)
            .Field("palette", &Model::palette)
            .Field("shadowRadius", &Model::shadowRadius);
    }

protected:
    void OnCreate() override;
    // A reused copy deals itself the palette's next colour, as a new one would.
    void OnReuse() override;

private:
    void Build();
};

}  // namespace StorageYard
