/*
 * Mixes the live children with positive weights in one pass, dividing by the weight gathered so
 * far, so the weights need not add up to 1.
 */
#include "engine/vcam/mixing_camera.h"

namespace engine {

SY_REGISTER_TYPE(MixingCamera);

void MixingCamera::SetWeight(int childIndex, float weight) {
    if (childIndex < 0) return;
    // Slots added on the way are filled with 0, which keeps those children out of the mix.
    if (weights.size() <= static_cast<size_t>(childIndex))
        weights.resize(static_cast<size_t>(childIndex) + 1, 0.0f);
    weights[static_cast<size_t>(childIndex)] = weight;
}

float MixingCamera::GetWeight(int childIndex) const {
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= weights.size()) return 0.0f;
    return weights[static_cast<size_t>(childIndex)];
}

CameraState MixingCamera::ComputeState(float deltaTime, bool /*hasPrevious*/) {
    const std::vector<VirtualCameraBase*> children = ChildCameras(true);
    CameraState mixed = PoseState(fieldOfView);
    float total = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        VirtualCameraBase* c = children[i];
        const float w = GetWeight(static_cast<int>(i));
        if (!c->IsLive() || !(w > 0.0f)) continue;
        c->UpdateCameraState(deltaTime);
        // Weights 1, 1, 2: the second child enters at 1/2 and the third at 2/4, leaving position
        // shares of 1/4, 1/4 and 1/2.
        total += w;
        // A running weighted mean: each new view pulls the mix by its share of the weight so far.
        mixed = total == w ? c->State() : CameraState::Lerp(mixed, c->State(), w / total);
    }
    return mixed;
}

}  // namespace engine
