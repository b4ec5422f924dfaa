/*
 * Turns joystick input into a smoothed body velocity and faces the character along it; touching a
 * money pack starts its flight to the player.
 */
#include "game/trade/player_controller.h"

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/trade/money_pack.h"

namespace StorageYard {

namespace {
constexpr float kZeroSquared = 9.9999994e-11f;
}

engine::Rigidbody* PlayerController::Rigidbody() {
    if (!rigidbody_) rigidbody_ = GetComponent<engine::Rigidbody>();
    return rigidbody_.Get();
}

void PlayerController::PhysicsUpdate() {
    engine::Rigidbody* body = Rigidbody();
    if (!joystick || !body) return;
    const engine::Vector2 input = joystick->Input();
    // Without input the body stops at once, with no smoothing, and keeps its last facing.
    if (input.sqrMagnitude() < kZeroSquared) {
        body->velocity = engine::Vector3::zero;
        return;
    }
    const engine::Vector3 target = engine::Vector3(input.x, 0.0f, input.y) * moveSpeed;
    const engine::Vector3 current = body->velocity;
    // From rest at full deflection, with the defaults, speed goes 0, 0.4, 0.72 and on towards 2.
    // The target's y is 0, so vertical velocity fades as well.
    const engine::Vector3 next = current + (target - current) * engine::Mathf::Clamp01(velocityLerp);
    body->velocity = next;
    transform()->SetRotation(engine::Quaternion::LookRotation(next));
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (MoneyPack* pack = other.GetComponentInParent<MoneyPack>()) pack->Collect(transform());
}

SY_REGISTER_TYPE(PlayerController);

}  // namespace StorageYard
