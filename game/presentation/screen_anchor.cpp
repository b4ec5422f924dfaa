#include "game/presentation/screen_anchor.h"

#include "engine/render/camera.h"

namespace StorageYard {

void ScreenAnchor::Refresh() {
    const engine::Camera* camera = engine::Camera::main();
    engine::Vector3 screen{-100000.0f, -100000.0f, 0.0f};
    if (camera && target) {
        const engine::Vector3 p = camera->WorldToScreenPoint(target->position() + worldOffset);
        if (p.z > 0.0f) screen = {p.x, p.y, 0.0f};
    }
    transform()->SetPosition(screen);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::ScreenAnchor);
