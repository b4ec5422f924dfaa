#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// How a sound at a point is heard by a listener: its level and its left-right placement.
struct SpatialMix {
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right

    // Full level within `minDistance`, falling linearly to silence at `range` and beyond. The pan is
    // the sideways part of the direction in the listener's frame (its right is +x), so a sound
    // straight ahead or behind is centred and one at the listener's own position too.
    static SpatialMix At(Vector3 listenerPosition, Quaternion listenerRotation, Vector3 source,
                         float minDistance, float range);
};

}  // namespace engine
