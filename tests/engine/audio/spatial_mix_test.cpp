/*
 * Checks SpatialMix::At, which turns the listener's position and rotation and a source's position
 * into a gain and a pan. The gain is 1 up to an inner distance and falls in a straight line to 0
 * at the range. The pan is the sideways part of the direction to the source in the listener's
 * frame, -1 at the left and 1 at the right.
 */
#include <gtest/gtest.h>

#include "engine/audio/spatial_mix.h"

namespace {

using engine::Quaternion;
using engine::SpatialMix;
using engine::Vector3;

TEST(SpatialMix, PanFollowsTheSideInTheListenersFrameAndLevelFallsToSilenceAtTheRange) {
    const Quaternion facingForward = Quaternion::identity;
    const Quaternion facingBack = Quaternion::Euler(0.0f, 180.0f, 0.0f);
    const struct {
        const char* what;
        Quaternion rotation;
        Vector3 source;
        float gain;
        float pan;
    } cases[] = {
        {"to the left", facingForward, {-5, 0, 0}, 1.0f, -1.0f},
        {"to the right", facingForward, {5, 0, 0}, 1.0f, 1.0f},
        {"ahead", facingForward, {0, 0, 5}, 1.0f, 0.0f},
        {"behind", facingForward, {0, 0, -5}, 1.0f, 0.0f},
        {"ahead and left", facingForward, {-3, 0, 4}, 1.0f, -0.6f},
        {"to the left of a listener turned round", facingBack, {-5, 0, 0}, 1.0f, 1.0f},
        {"half way from the inner distance to the range", facingForward, {-15, 0, 0}, 0.5f, -1.0f},
        {"at the range", facingForward, {0, 0, 25}, 0.0f, 0.0f},
        {"beyond the range, to the left", facingForward, {-40, 0, 0}, 0.0f, -1.0f},
        {"on the listener", facingForward, {0, 0, 0}, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Inner distance 5, range 25: a source 15 away gets (25 - 15) / (25 - 5) = 0.5. The one at
        // {-3, 0, 4} is 5 away, so it keeps full gain and pans to -3 / 5.
        const SpatialMix mix = SpatialMix::At({0, 0, 0}, c.rotation, c.source, 5.0f, 25.0f);
        EXPECT_NEAR(mix.gain, c.gain, 1e-4f);
        EXPECT_NEAR(mix.pan, c.pan, 1e-4f);
    }
}

TEST(SpatialMix, ListenerPositionCounts) {
    const SpatialMix mix = SpatialMix::At({10, 0, 0}, Quaternion::identity, {0, 0, 0}, 1.0f, 30.0f);
    EXPECT_LT(mix.pan, -0.99f);  // the origin lies to the left of a listener at x = 10
    EXPECT_NEAR(mix.gain, (30.0f - 10.0f) / 29.0f, 1e-4f);
}

}  // namespace
