#pragma once

#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// The plain kind: stands at the follow target plus an offset and turns toward the look-at target,
// each with damping. Without a follow target it stands where its object is; without a look-at target
// it keeps its object's rotation. It moves its own object to the view, so its pose can be read.
class VirtualCamera : public VirtualCameraBase {
public:
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0.0f, 2.0f, -6.0f};  // world axes
    // Seconds for the gap to the target to shrink to about a third, per axis; 0 follows rigidly.
    Vector3 damping{0.5f, 0.5f, 0.5f};
    float lookAtDamping = 0.0f;  // the same for the turn toward the look-at target
    float fieldOfView = 60.0f;

    static void Reflect(TypeBuilder<VirtualCamera>& t) {
        t.Base<VirtualCameraBase>()
            .Field("follow", &VirtualCamera::follow)
            .Field("lookAt", &VirtualCamera::lookAt)
            .Field("followOffset", &VirtualCamera::followOffset)
            .Field("damping", &VirtualCamera::damping)
            .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
            .Field("fieldOfView", &VirtualCamera::fieldOfView);
    }

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
};

// The share of the remaining gap closed in deltaTime with damping time constant tau (1 when tau is 0).
float DampingFactor(float tau, float deltaTime);

}  // namespace engine
