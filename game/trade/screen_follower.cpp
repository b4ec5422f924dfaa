/*
 * Projects the target through the main camera after the frame's updates and writes the result as
 * this element's position.
 */
#include "game/trade/screen_follower.h"

#include "engine/render/camera.h"

namespace StorageYard {

void ScreenFollower::AfterUpdate() {
    engine::Camera* view = engine::Camera::main();
    if (!view || !target) return;
    const engine::Vector3 onScreen = view->WorldToScreenPoint(target->position() + offset);
    // Depth is tested first, since x and y mean nothing for a point behind the camera.
    if (onScreen.z <= 0.0f) {
        transform()->SetPosition({-100000.0f, -100000.0f, 0.0f});
        return;
    }
    transform()->SetPosition({onScreen.x, onScreen.y, 0.0f});
}

SY_REGISTER_TYPE(ScreenFollower);

}  // namespace StorageYard
