#include "game/trade/camera_system.h"

namespace StorageYard {

namespace {
constexpr float kFollowShare = 0.1f;  // of the remaining way, per physics step
}

void CameraSystem::PhysicsUpdate() {
    if (!target) return;
    const engine::Vector3 here = transform()->position();
    transform()->SetPosition(here + (target->position() - here) * kFollowShare);
}

SY_REGISTER_TYPE(CameraSystem);

}  // namespace StorageYard
