#include "game/presentation/authored_material.h"

namespace StorageYard {

void AuthoredMaterial::OnAfterDeserialize() {
    shader = unlit ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit;
    // The main colour first, so a named colour that is also the main property wins.
    SetColor(kDefaultMainColor, color);
    for (const auto& [name, value] : colors)
        SetColor(name, value);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::AuthoredMaterial);
