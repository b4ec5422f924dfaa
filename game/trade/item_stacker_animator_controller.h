#pragma once

#include "engine/anim/animation_controller.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "game/trade/item_stacker.h"

namespace StorageYard {

// Feeds the character's animation with its speed and whether it carries anything.
class ItemStackerAnimatorController : public engine::Component {
public:
    static constexpr const char* kMoveSpeed = "MoveSpeed";  // float
    static constexpr const char* kCarrying = "Carrying";    // bool

    engine::Ref<ItemStacker> itemStacker;

    // The controller on this object, looked up on first use.
    engine::AnimationController* Animator();

    static void Reflect(engine::TypeBuilder<ItemStackerAnimatorController>& t) {
        t.Field("itemStacker", &ItemStackerAnimatorController::itemStacker);
    }

protected:
    void OnCreate() override;
    void PhysicsUpdate() override;

private:
    engine::Ref<engine::AnimationController> animator_;
    engine::Vector3 prevPosition;
};

}  // namespace StorageYard
