/*
 * Derives speed from how far the object moved between physics steps, so it works however the
 * character is driven.
 */
#include "game/trade/item_stacker_animator_controller.h"

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace StorageYard {

engine::AnimationController* ItemStackerAnimatorController::Animator() {
    if (!animator_) animator_ = GetComponent<engine::AnimationController>();
    return animator_.Get();
}

void ItemStackerAnimatorController::OnCreate() {
    // Without this the first step would measure the distance from the vector's initial value.
    prevPosition = transform()->position();
}

void ItemStackerAnimatorController::PhysicsUpdate() {
    const engine::Vector3 position = transform()->position();
    const float step = engine::Time::fixedDeltaTime();
    // Moving 0.04 units in a 0.02 s step gives 2 units per second; a zero step gives 0 instead of
    // dividing.
    const float speed = step > 0.0f ? (position - prevPosition).magnitude() / step : 0.0f;
    prevPosition = position;
    engine::AnimationController* animator = Animator();
    if (!animator) return;
    animator->SetFloat(kMoveSpeed, speed);
    animator->SetBool(kCarrying, itemStacker && !itemStacker->items.empty());
}

SY_REGISTER_TYPE(ItemStackerAnimatorController);

}  // namespace StorageYard
