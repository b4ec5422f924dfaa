/*
 * Checks the scalar helpers in Mathf, largely through tables of inputs and expected results.
 * Comparison is exact where a definite value is required, as in rounding, clamping and snapping to
 * a target, and tolerant where float arithmetic rounds. SmoothDamp is the helper that carries
 * state between calls: it updates the caller's velocity, which has to be passed in again on the
 * next step.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float value;
        float rounded;
        int floor;
        int ceil;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0, 1},
        {1.5f, 2.0f, 1, 2},
        {2.5f, 2.0f, 2, 3},
        {3.5f, 4.0f, 3, 4},
        {-0.5f, 0.0f, -1, 0},
        {-1.5f, -2.0f, -2, -1},
        {-2.5f, -2.0f, -3, -2},
        {0.49999997f, 0.0f, 0, 1},
        {0.50000006f, 1.0f, 0, 1},
        {2.4f, 2.0f, 2, 3},
        {-2.6f, -3.0f, -3, -2},
        {7.0f, 7.0f, 7, 7},
        {-7.0f, -7.0f, -7, -7},
        // Large enough that only halves are representable, and past that only integers.
        {4194304.5f, 4194304.0f, 4194304, 4194305},
        {4194305.5f, 4194306.0f, 4194305, 4194306},
        {8388609.0f, 8388609.0f, 8388609, 8388609},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Zero compares equal to negative zero, so either sign is accepted for -0.5.
        EXPECT_EQ(Mathf::Round(c.value), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded));
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

// SmoothStep eases t as t * t * (3 - 2t): 0.25 becomes 0.15625, hence 1.5625 from 0 to 10 and
// 8.4375 from 10 to 0. It clamps t as Lerp does, so t = 1.5 ends at 10, where LerpUnclamped goes
// on to 15.
TEST(MathfTest, InterpolationClampsOnlyWhereItShould) {
    struct Case {
        float a, b, t;
        float lerp, lerpUnclamped, smoothStep;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.5f, 5.0f, 5.0f, 5.0f},     {0.0f, 10.0f, 0.25f, 2.5f, 2.5f, 1.5625f},
        {10.0f, 0.0f, 0.25f, 7.5f, 7.5f, 8.4375f}, {0.0f, 10.0f, 1.5f, 10.0f, 15.0f, 10.0f},
        {0.0f, 10.0f, -0.5f, 0.0f, -5.0f, 0.0f},   {-4.0f, 4.0f, 0.75f, 2.0f, 2.0f, 2.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.lerp);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.lerpUnclamped);
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.t), c.smoothStep);
    }
}

// The result is (value - a) / (b - a), clamped to 0..1. A descending range works too: (2.5 - 10) /
// (0 - 10) = 0.75. With a equal to b there is nothing to divide by, and the answer is 0 even for a
// value outside.
TEST(MathfTest, InverseLerpIsClampedAndSafeForAnEmptyRange) {
    struct Case {
        float a, b, value, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 2.5f, 0.25f}, {10.0f, 0.0f, 2.5f, 0.75f}, {0.0f, 10.0f, 20.0f, 1.0f},
        {0.0f, 10.0f, -5.0f, 0.0f}, {3.0f, 3.0f, 3.0f, 0.0f},   {3.0f, 3.0f, 7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " value " << c.value);
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.expected);
    }
}

TEST(MathfTest, ClampAndSign) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.0001f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.0001f), 0.0f);

    // Zero counts as positive, negative zero included, so callers can multiply by the sign without
    // losing the value.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Sign(42.0f), 1.0f);
}

// The step is cut short when less than maxDelta remains: 9 towards 10 by 3 gives 10, not 12.
TEST(MathfTest, MoveTowardsStopsExactlyOnTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},     {10.0f, 0.0f, 3.0f, 7.0f}, {9.0f, 10.0f, 3.0f, 10.0f},
        {-9.0f, -10.0f, 3.0f, -10.0f}, {4.0f, 4.0f, 1.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

// DeltaAngle is the signed difference brought into the range above -180 up to 180: 350 - 10 = 340
// becomes -20. A half turn comes out as +180.
TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -190.0f), 170.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, 45.0f), 45.0f);

    // The result is start plus a share of the short difference, and it is not wrapped: 350 + 0.5 *
    // 20 = 360. The share is clamped, so t = 3 counts as 1 and gives 10 - 20 = -10.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 3.0f), -10.0f);

    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
    // Arriving returns the target as given rather than an equivalent angle past 360.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

// Repeat wraps upward for negative t, so -0.5 with length 2 gives 1.5. PingPong has a period of
// twice the length: 2.5 has passed the far end by 0.5 and gives 1.5. In the last row 7.5 is three
// whole lengths, so Repeat is back at 0 while PingPong stands at the far end.
TEST(MathfTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    const Case cases[] = {
        {0.5f, 2.0f, 0.5f, 0.5f}, {2.5f, 2.0f, 0.5f, 1.5f},  {3.0f, 2.0f, 1.0f, 1.0f},
        {4.5f, 2.0f, 0.5f, 0.5f}, {-0.5f, 2.0f, 1.5f, 0.5f}, {-3.0f, 2.0f, 1.0f, 1.0f},
        {7.5f, 2.5f, 0.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " length " << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f);
    }
}

// The tolerance grows with the values: a difference of 0.9375 passes at one million, 2 does not.
// Near zero it would shrink to nothing, so a floor remains that accepts 1e-44 and rejects 2e-44.
TEST(MathfTest, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0000001f, true},        {1.0f, 1.00001f, false}, {1000000.0f, 1000000.9375f, true},
        {1000000.0f, 1000002.0f, false}, {0.0f, 1e-45f, true},    {0.0f, 1e-44f, true},
        {0.0f, 2e-44f, false},           {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathfTest, SmoothDampFollowsTheCriticallyDampedStep) {
    // smoothTime 1, dt 0.1: omega = 2, x = 0.2, k = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.8189472.
    // First step from rest at 0 towards 10: change = -10, temp = -2, velocity = 4k, value = 10 - 12k.
    struct Step {
        float value, velocity;
    };
    struct Case {
        const char* name;
        float start, target, velocity, smoothTime, maxSpeed, deltaTime;
        std::vector<Step> steps;
    };
    // The last row follows the same formula with omega = 2 / 0.5 = 4 and x = 0.08, so k = 0.9232.
    // That gives value = -5 + 10.8k = 4.9705 and velocity = -3.2k = -2.9542.
    const Case cases[] = {
        {"unlimited",
         0.0f,
         10.0f,
         0.0f,
         1.0f,
         Mathf::Infinity,
         0.1f,
         {{0.17263406f, 3.2757886f}, {0.61055765f, 5.3653956f}, {1.2120490f, 6.5909633f}}},
        // The offset is clamped to maxSpeed * smoothTime = 2, as if the target were at 2.
        {"speed limited",
         0.0f,
         10.0f,
         0.0f,
         1.0f,
         2.0f,
         0.1f,
         {{0.034526812f, 0.65515773f}, {0.12270758f, 1.0843894f}}},
        {"downwards", 5.0f, -5.0f, 0.0f, 0.5f, Mathf::Infinity, 0.02f, {{4.9705286f, -2.9542307f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.start;
        float velocity = c.velocity;
        // Each step starts from the value and velocity the previous one produced, so an error in
        // the returned velocity shows up in the next value as well.
        for (const Step& expected : c.steps) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
            EXPECT_NEAR(value, expected.value, 1e-5f);
            EXPECT_NEAR(velocity, expected.velocity, 1e-5f);
        }
    }
}

// When a step would pass the target, the result is the target itself and the velocity drops to 0;
// otherwise the leftover speed would carry the next step beyond it. The mirrored rows check this
// for both directions of travel.
TEST(MathfTest, SmoothDampSnapsToTargetInsteadOfOvershooting) {
    struct Case {
        float current, target, velocity;
    };
    // Each would pass the target this frame without the clamp.
    const Case cases[] = {{9.9f, 10.0f, 20.0f},
                          {-9.9f, -10.0f, -20.0f},
                          {0.0f, 0.5f, 100.0f},
                          // Overshoots by only about 0.15.
                          {9.9f, 10.0f, 3.0f},
                          {-9.9f, -10.0f, -3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 1.0f, Mathf::Infinity, 0.1f), c.target);
        EXPECT_EQ(velocity, 0.0f);
    }

    // Already there with a zero time step: stays put without producing a NaN velocity.
    float velocity = 0.0f;
    // Deriving the velocity from a zero distance over a zero step would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 1.0f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampApproachesMonotonicallyAndSettles) {
    float value = -2.0f;
    float velocity = 0.0f;
    // 600 frames are 10 seconds, more than 30 times the smoothTime of 0.3, which is ample time to
    // settle.
    for (int frame = 0; frame < 600; ++frame) {
        const float next = Mathf::SmoothDamp(value, 8.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // No frame may fall back or go past 8.
        ASSERT_GE(next, value) << "frame " << frame;
        ASSERT_LE(next, 8.0f) << "frame " << frame;
        value = next;
    }
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(MathfTest, PerlinNoiseIsSmoothAndCentredOnHalf) {
    // The lattice points carry zero gradient contribution.
    for (float x : {-3.0f, 0.0f, 1.0f, 17.0f, 300.0f}) {
        for (float y : {-1.0f, 0.0f, 5.0f})
            EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, y), 0.5f) << x << ", " << y;
    }

    float lowest = 1.0f;
    float highest = 0.0f;
    // Double, because about ten thousand samples are added before the mean is taken.
    double sum = 0.0;
    int count = 0;
    const float h = 1e-3f;
    // Steps of 0.37 and 0.41 place the samples at varying offsets within the cells, on both sides
    // of zero.
    for (float x = -20.0f; x < 20.0f; x += 0.37f) {
        for (float y = -20.0f; y < 20.0f; y += 0.41f) {
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // Bounded slope: nearby samples agree, including across cell boundaries.
            ASSERT_NEAR(Mathf::PerlinNoise(x + h, y), n, 0.01f) << x << ", " << y;
            // A change of at most 0.01 over h = 0.001 limits the slope to about 10.
            ASSERT_NEAR(Mathf::PerlinNoise(x, y + h), n, 0.01f) << x << ", " << y;
            lowest = std::fmin(lowest, n);
            highest = std::fmax(highest, n);
            sum += n;
            ++count;
        }
    }
    // A constant 0.5 would pass the range, slope and mean checks, so the extremes have to show a
    // real spread.
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    EXPECT_NEAR(sum / count, 0.5, 0.05);

    // Continuity right at a cell edge, where the corner offsets switch.
    for (float edge : {-1.0f, 0.0f, 1.0f, 2.0f}) {
        // The two samples are only 0.0002 apart but lie in neighbouring cells, which must agree
        // along their shared edge. The check after it does the same in y.
        EXPECT_NEAR(Mathf::PerlinNoise(edge - 1e-4f, 0.3f), Mathf::PerlinNoise(edge + 1e-4f, 0.3f), 1e-3f)
            << edge;
        EXPECT_NEAR(Mathf::PerlinNoise(0.7f, edge - 1e-4f), Mathf::PerlinNoise(0.7f, edge + 1e-4f), 1e-3f)
            << edge;
    }
}

}  // namespace
}  // namespace engine
