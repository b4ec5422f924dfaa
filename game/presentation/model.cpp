/*
 * Turns a model name and colour into a library mesh and puts it, with the authored materials, on
 * the base renderer.
 */
#include "game/presentation/model.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_local.h"
#include "game/presentation/model_library.h"

namespace StorageYard {
namespace {

// Each run of the game deals the palette colours from the start.
engine::WorldLocal<size_t> nextPaletteIndex{0};

}  // namespace

void Model::OnCreate() {
    Build();
    if (shadowRadius > 0.0f && !GetComponent<engine::BlobShadow>())
        sceneObject()->AddComponent<engine::BlobShadow>()->radius = shadowRadius;
}

void Model::OnReuse() {
    // Without a palette a rebuild would give the same result, so the reused copy keeps its mesh.
    if (!palette.empty()) Build();
}

void Model::Build() {
    // The counter is shared by all palettes: at 4, a three-colour palette deals entry 1.
    if (!palette.empty()) color = palette[nextPaletteIndex++ % palette.size()];
    auto mesh = ModelLibrary::Get(model, color);
    if (!mesh) engine::Log::Error("unknown model \"" + model + "\"", this);
    SetMesh(std::move(mesh));
    std::vector<engine::Material*> slots;
    for (const auto& m : materials)
        slots.push_back(m.Get());
    SetSharedMaterials(slots);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::Model);
