/*
 * Mixes two views part by part; only the rotation's weight is clamped, so weight 1.2 takes a field
 * of view going from 60 to 40 on to 36.
 */
#include "engine/vcam/camera_state.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float weight) {
    CameraState s;
    s.position = Vector3::LerpUnclamped(a.position, b.position, weight);
    s.rotation = Quaternion::Slerp(a.rotation, b.rotation, std::clamp(weight, 0.0f, 1.0f));
    s.fieldOfView = Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, weight);
    return s;
}

}  // namespace engine
