#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// Shows the child camera named for the current state of an animation controller: the state is the
// value of one of its integer parameters. A state without an instruction (or a missing controller or
// parameter) shows the first live child. Changes blend with the instruction's blend.
class StateDrivenCamera : public VirtualCameraBase {
public:
    struct Instruction {
        int state = 0;
        Ref<VirtualCameraBase> camera;
        CameraBlendDefinition blend;  // how this camera blends in

        static void Reflect(TypeBuilder<Instruction>& t) {
            t.Field("state", &Instruction::state)
                .Field("camera", &Instruction::camera)
                .Field("blend", &Instruction::blend);
        }
    };

    Ref<AnimationController> animatedTarget;
    std::string stateParameter = "State";
    std::vector<Instruction> instructions;
    float fieldOfView = 60.0f;  // the view when there is no child

    VirtualCameraBase* LiveChildCamera() const { return LiveChild(); }

    static void Reflect(TypeBuilder<StateDrivenCamera>& t) {
        t.Base<VirtualCameraBase>()
            .Field("animatedTarget", &StateDrivenCamera::animatedTarget)
            .Field("stateParameter", &StateDrivenCamera::stateParameter)
            .Field("instructions", &StateDrivenCamera::instructions)
            .Field("fieldOfView", &StateDrivenCamera::fieldOfView);
    }

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
};

}  // namespace engine

SY_NESTED_TYPE_NAME(engine::StateDrivenCamera::Instruction, "engine.StateDrivenCamera+Instruction");
