#pragma once

#include "engine/anim/animation_controller.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace StorageYard {

// Plays the character's animation parameters on its model: a bob and a forward lean while it
// walks ("MoveSpeed"), and a gentle sway of the carried stack ("Carrying"). A character without
// an animation controller (a buyer) takes its speed from its navigation agent instead.
class CharacterPose : public engine::Component {
public:
    engine::Ref<engine::AnimationController> animator;
    engine::Ref<engine::NavMeshAgent> agent;  // used when there is no animator
    engine::Ref<engine::Transform> stack;     // may be absent
    float fullSpeed = 5.0f;                   // speed at which the bob and lean are at their fullest

    static void Reflect(engine::TypeBuilder<CharacterPose>& t) {
        t.Field("animator", &CharacterPose::animator)
            .Field("agent", &CharacterPose::agent)
            .Field("stack", &CharacterPose::stack)
            .Field("fullSpeed", &CharacterPose::fullSpeed);
    }

protected:
    void Update() override;
    void OnReuse() override { phase_ = 0.0f; }

private:
    float phase_ = 0.0f;
};

}  // namespace StorageYard
