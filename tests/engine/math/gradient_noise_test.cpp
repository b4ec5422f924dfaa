/*
 * Checks that the 2D gradient noise stays within 0..1, varies, has no jumps and gives the same
 * value for the same input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/gradient_noise.h"

namespace engine {
namespace {

TEST(GradientNoiseTest, StaysInRangeIsSmoothAndVaries) {
    float lowest = 1.0f, highest = 0.0f, biggestStep = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The fractional steps make the samples fall at many different offsets within the lattice
        // cells.
        const float x = -50.0f + 0.037f * static_cast<float>(i);
        const float y = 900.0f + 0.029f * static_cast<float>(i);
        const float v = GradientNoise::Sample2D(x, y);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
        biggestStep = std::fmax(biggestStep, std::fabs(GradientNoise::Sample2D(x + 0.001f, y) - v));
    }
    EXPECT_LT(lowest, 0.3f);  // a real spread, not a constant
    EXPECT_GT(highest, 0.7f);
    EXPECT_LT(biggestStep, 0.01f);  // continuous: a tiny move changes it a little
}

TEST(GradientNoiseTest, IsAFixedFunctionOfItsInput) {
    // At whole coordinates the offset to the corner is zero, so its gradient adds nothing and the
    // middle value remains.
    EXPECT_FLOAT_EQ(GradientNoise::Sample2D(3.0f, 7.0f), 0.5f);  // lattice points
    EXPECT_FLOAT_EQ(GradientNoise::Sample2D(512.0f, -3.0f), 0.5f);
    EXPECT_EQ(GradientNoise::Sample2D(12.34f, 56.78f), GradientNoise::Sample2D(12.34f, 56.78f));
    // Same offset within the cell, different cell: the values differ only if the gradients do.
    EXPECT_NE(GradientNoise::Sample2D(12.34f, 12.34f), GradientNoise::Sample2D(13.34f, 13.34f));
}

}  // namespace
}  // namespace engine
