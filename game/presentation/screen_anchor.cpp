#include "game/presentation/screen_anchor.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace StorageYard {

namespace {

// A camera drawn later over the whole screen, clearing it (the estimation minigame's view), hides
// the main camera's picture, and with it what is anchored in that picture.
bool Covered(const engine::Camera& main) {
    const engine::RenderSystem* cameras = engine::RenderSystem::Find();
    if (!cameras) return false;
    // By reference: this runs for every anchor every frame.
    for (const engine::Camera* other : cameras->cameras()) {
        if (other == &main || other->depth <= main.depth) continue;
        const engine::Rect& r = other->rect;
        if (other->clearFlags == engine::CameraClearFlags::SolidColor && r.x <= 0.0f && r.y <= 0.0f &&
            r.x + r.width >= 1.0f && r.y + r.height >= 1.0f)
            return true;
    }
    return false;
}

}  // namespace

void ScreenAnchor::Refresh() {
    const engine::Camera* camera = engine::Camera::main();
    engine::Vector3 screen{-100000.0f, -100000.0f, 0.0f};
    if (camera && target && !Covered(*camera)) {
        const engine::Vector3 p = camera->WorldToScreenPoint(target->position() + worldOffset);
        if (p.z > 0.0f) screen = {p.x, p.y, 0.0f};
    }
    transform()->SetPosition(screen);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::ScreenAnchor);
