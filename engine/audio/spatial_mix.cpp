/*
 * Works out a sound's level from its distance to the listener and its pan from its direction.
 */
#include "engine/audio/spatial_mix.h"

#include <algorithm>

namespace engine {

SpatialMix SpatialMix::At(Vector3 listenerPosition, Quaternion listenerRotation, Vector3 source,
                          float minDistance, float range) {
    SpatialMix mix;
    const Vector3 offset = source - listenerPosition;
    const float distance = offset.magnitude();
    if (distance >= range) {
        mix.gain = 0.0f;
    } else if (distance > minDistance) {
        // With minDistance 2 and range 10, a source at distance 4 gets (10 - 4) / (10 - 2) = 0.75.
        // The divisor is positive because distance lies between the two.
        mix.gain = (range - distance) / (range - minDistance);
    }
    if (distance > 1e-4f) {
        const Vector3 right = listenerRotation * Vector3::right;
        mix.pan = std::clamp(Vector3::Dot(offset, right) / distance, -1.0f, 1.0f);
    }
    return mix;
}

}  // namespace engine
