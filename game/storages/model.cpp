/*
 * Creation fetches the shared mesh by name and passes the materials on in slot order.
 */
#include "game/storages/model.h"

#include "engine/core/log.h"
#include "game/storages/model_library.h"

namespace StorageYard {

void Model::OnCreate() {
    auto mesh = ModelLibrary::Get(model);
    // An unknown name is logged; the materials are set even so.
    if (!mesh) engine::Log::Error("unknown model \"" + model + "\"", this);
    SetMesh(std::move(mesh));
    std::vector<engine::Material*> slots;
    for (const auto& m : materials) slots.push_back(m.Get());
    SetSharedMaterials(slots);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::Model);
