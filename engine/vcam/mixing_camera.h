#pragma once

#include <vector>

#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// A weighted mix of its child cameras: weights[i] belongs to the i-th child object holding a virtual
// camera (inactive ones keep their index); missing weights count as 0, negative ones as 0. With no
// weight at all it shows its object's own pose.
class MixingCamera : public VirtualCameraBase {
public:
    std::vector<float> weights;
    float fieldOfView = 60.0f;  // the view when nothing is mixed in

    void SetWeight(int childIndex, float weight);
    float GetWeight(int childIndex) const;

    static void Reflect(TypeBuilder<MixingCamera>& t) {
        t.Base<VirtualCameraBase>()
            .Field("weights", &MixingCamera::weights)
            .Field("fieldOfView", &MixingCamera::fieldOfView);
    }

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
};

}  // namespace engine
