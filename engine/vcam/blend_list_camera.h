#pragma once

#include <vector>

#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// A timed sequence of child cameras: each is shown for its hold time after blending in with its own
// blend (the first one cuts in). The sequence starts over whenever the camera goes live; at the end it
// stays on the last camera, or starts over when looping.
class BlendListCamera : public VirtualCameraBase {
public:
    struct Instruction {
        Ref<VirtualCameraBase> camera;
        float hold = 2.0f;            // seconds after the blend in
        CameraBlendDefinition blend;  // how this camera blends in

        static void Reflect(TypeBuilder<Instruction>& t) {
            t.Field("camera", &Instruction::camera)
                .Field("hold", &Instruction::hold)
                .Field("blend", &Instruction::blend);
        }
    };

    std::vector<Instruction> instructions;
    bool loop = false;
    float fieldOfView = 60.0f;  // the view when there is nothing to show

    // The instruction shown now (or blending in); -1 when there are none.
    int CurrentInstruction() const { return instructions.empty() ? -1 : current_; }

    static void Reflect(TypeBuilder<BlendListCamera>& t) {
        t.Base<VirtualCameraBase>()
            .Field("instructions", &BlendListCamera::instructions)
            .Field("loop", &BlendListCamera::loop)
            .Field("fieldOfView", &BlendListCamera::fieldOfView);
    }

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
    void OnEnable() override;

private:
    float Span(int index) const;

    int current_ = 0;
    float elapsed_ = 0.0f;  // in the current instruction, its blend included
    bool looped_ = false;   // the first camera blends in when the list comes round again
};

}  // namespace engine

SY_NESTED_TYPE_NAME(engine::BlendListCamera::Instruction, "engine.BlendListCamera+Instruction");
