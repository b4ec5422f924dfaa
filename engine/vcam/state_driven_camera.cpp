/*
 * Looks up the controller's integer state in the instruction list and lets ShowChild display the
 * matching camera with that instruction's blend.
 */
#include "engine/vcam/state_driven_camera.h"

namespace engine {

SY_REGISTER_TYPE(StateDrivenCamera);

CameraState StateDrivenCamera::ComputeState(float deltaTime, bool hasPrevious) {
    VirtualCameraBase* chosen = nullptr;
    CameraBlendDefinition blend;
    const AnimationController* controller = animatedTarget.Get();
    if (controller && controller->HasParameter(stateParameter, AnimationController::ParameterType::Int)) {
        const int state = controller->GetInteger(stateParameter);
        for (const Instruction& in : instructions) {
            VirtualCameraBase* c = in.camera.Get();
            // A match whose camera is gone or not live is passed over, so a later instruction for
            // the same state can still serve.
            if (in.state == state && c && c->IsLive()) {
                chosen = c;
                blend = in.blend;
                break;
            }
        }
    }
    // The fallback child uses the default blend, EaseInOut over 2 seconds, as no instruction
    // supplied one.
    if (!chosen) {
        const std::vector<VirtualCameraBase*> children = ChildCameras();
        if (!children.empty()) chosen = children.front();
    }
    if (!chosen) return PoseState(fieldOfView);
    if (!hasPrevious) blend.style = BlendStyle::Cut;
    return ShowChild(chosen, blend, deltaTime);
}

}  // namespace engine
