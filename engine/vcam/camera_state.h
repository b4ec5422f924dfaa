#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// What a virtual camera asks of the rendering camera: where it stands, where it looks, its lens.
struct CameraState {
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    float fieldOfView = 60.0f;  // vertical, degrees

    // weight 0 is a, 1 is b; position and lens follow a curve past 0..1, the rotation is clamped.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float weight);
};

}  // namespace engine
