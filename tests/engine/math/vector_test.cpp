/*
 * Exercises Vector2 and Vector3 together, mostly from tables of inputs with results worked out by
 * hand. Near compares Vector3 values, and Vector2 results reach it through the implicit conversion
 * that sets z to 0. The vector equality operators carry a tolerance of their own, so their exact
 * boundary is tested first and the later tests use Near or compare single components. The
 * SmoothDamp tests pass a velocity by reference, which the function reads and writes back, so they
 * check that variable as well as the returned position.
 */
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

// Each axis has to be within tolerance on its own, and NaN fails. Vector2 arguments convert with z
// = 0 on both sides, so the third axis then adds nothing.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    const Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// The one-component offset whose square is exactly the equality tolerance, checked here so that a
// wrong literal cannot make the boundary test pass by accident.
constexpr float kAtTolerance = 9.99999975e-6f;
static_assert(kAtTolerance * kAtTolerance == 9.9999994e-11f);

TEST(VectorTest, EqualityToleranceIsExactAndStrict) {
    // The next float towards zero, giving the closest possible pair of values on the two sides of
    // the limit.
    const float below = std::nextafter(kAtTolerance, 0.0f);
    // Asserted before anything else: if the smaller square rounded to the same float, the checks
    // below would not be testing two sides of a boundary.
    ASSERT_LT(below * below, 9.9999994e-11f);

    EXPECT_TRUE(Vector2(below, 0.0f) == Vector2::zero);
    EXPECT_FALSE(Vector2(below, 0.0f) != Vector2::zero);
    // An offset whose square equals the limit already counts as different, so the comparison is a
    // strict less-than. Both operators are checked to keep == and != exact opposites.
    EXPECT_FALSE(Vector2(0.0f, kAtTolerance) == Vector2::zero);
    EXPECT_TRUE(Vector2(0.0f, kAtTolerance) != Vector2::zero);

    EXPECT_TRUE(Vector3(0.0f, 0.0f, below) == Vector3::zero);
    EXPECT_FALSE(Vector3(0.0f, 0.0f, below) != Vector3::zero);
    EXPECT_FALSE(Vector3(0.0f, kAtTolerance, 0.0f) == Vector3::zero);
    EXPECT_TRUE(Vector3(kAtTolerance, 0.0f, 0.0f) != Vector3::zero);

    // The tolerance is on the distance, not per component.
    EXPECT_FALSE(Vector3(8e-6f, 8e-6f, 0.0f) == Vector3::zero);
    // Three components of 5e-6 give a squared length of 7.5e-11, under the limit. The two of 8e-6
    // above give 1.28e-10, over it, although either one alone would pass.
    EXPECT_TRUE(Vector3(5e-6f, 5e-6f, 5e-6f) == Vector3::zero);
}

TEST(VectorTest, ConversionsDropOrZeroTheDepth) {
    // The conversions are implicit in both directions, so z can be dropped without a cast in
    // sight.
    const Vector2 flat = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(flat.x, 1.0f);
    EXPECT_EQ(flat.y, 2.0f);
    const Vector3 raised = Vector2(4.0f, 5.0f);
    EXPECT_EQ(raised.x, 4.0f);
    EXPECT_EQ(raised.y, 5.0f);
    EXPECT_EQ(raised.z, 0.0f);
}

TEST(VectorTest, IndexingReachesEveryComponentAndRejectsOthers) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    // Writes through the index, which proves that it yields a reference to the component and not a
    // copy.
    v[1] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    // Negative indices must be rejected as well as those past the end.
    EXPECT_THROW(v[-1], std::out_of_range);

    // A const vector, so this goes through read-only indexing.
    const Vector2 w(4.0f, 5.0f);
    EXPECT_EQ(w[0], 4.0f);
    EXPECT_EQ(w[1], 5.0f);
    EXPECT_THROW(w[2], std::out_of_range);
}

TEST(VectorTest, NormalizedIsZeroForVectorsTooShortToHaveADirection) {
    struct Case {
        Vector3 v, expected;
    };
    // The lengths 2e-5 and 9e-6 sit on either side of the cutoff: the first still yields a unit
    // vector, the second yields zero. The zero vector follows the same path, with no division by
    // its length.
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, -2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{1.0f, 2.0f, 2.0f}, {1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f}},
        {{2e-5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{9e-6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_TRUE(Near(c.v.normalized(), c.expected));
        // The in-place form must match the one that returns a copy.
        Vector3 inPlace = c.v;
        inPlace.Normalize();
        EXPECT_TRUE(Near(inPlace, c.expected));
        // Only cases without depth carry over to Vector2. Dropping z from (1, 2, 2) would change
        // its length and so its expected result.
        if (c.v.z == 0.0f) {
            const Vector2 flat(c.v.x, c.v.y);
            EXPECT_TRUE(Near(flat.normalized(), Vector2(c.expected.x, c.expected.y)));
        }
    }
    EXPECT_FLOAT_EQ(Vector3(1.0f, 2.0f, 2.0f).magnitude(), 3.0f);
    EXPECT_FLOAT_EQ(Vector3(1.0f, 2.0f, 2.0f).sqrMagnitude(), 9.0f);
}

TEST(VectorTest, BasisFollowsTheRightHandRuleOnTheGameAxes) {
    struct Case {
        Vector3 a, b, cross;
    };
    // The first three rows fix the handedness of the axes. In the last, x is 2 * 6 - 3 * 5 = -3.
    const Case cases[] = {
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-3.0f, 6.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        EXPECT_TRUE(Near(Vector3::Cross(c.a, c.b), c.cross));
        // Swapping the operands flips the sign, so the order of arguments matters to callers.
        EXPECT_TRUE(Near(Vector3::Cross(c.b, c.a), -c.cross));
    }
    // 1 * 4 + 2 * -5 + 3 * 6 = 12.
    EXPECT_EQ(Vector3::Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
    EXPECT_TRUE(Near(Vector3::left, -Vector3::right, 0.0f));
    EXPECT_TRUE(Near(Vector3::back, -Vector3::forward, 0.0f));
    EXPECT_TRUE(Near(Vector3::down, -Vector3::up, 0.0f));
    // Perpendicular is a quarter turn counter-clockwise: right goes to up, and up goes to left.
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::right), Vector2::up, 0.0f));
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::up), Vector2::left, 0.0f));
}

TEST(VectorTest, AnglesAreInDegreesWithTheTurnDirectionAsSign) {
    struct Case {
        Vector2 from, to;
        float angle, signedAngle;
    };
    // Counter-clockwise turns are positive. Lengths do not affect the result. Opposite vectors
    // give +180 rather than -180, and a zero vector gives 0 because it has no direction.
    const Case cases[] = {
        {Vector2::right, Vector2::up, 90.0f, 90.0f},     {Vector2::up, Vector2::right, 90.0f, -90.0f},
        {Vector2::right, {1.0f, 1.0f}, 45.0f, 45.0f},    {{2.0f, 0.0f}, {0.0f, -0.5f}, 90.0f, -90.0f},
        {Vector2::right, Vector2::left, 180.0f, 180.0f}, {Vector2::zero, Vector2::up, 0.0f, 0.0f},
        {{3.0f, 3.0f}, {3.0f, 3.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    }
    // Turning forward towards right is a positive turn about up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
    // The sign depends on the side from which the turn is seen, so reversing the axis reverses it.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-3f);
    // The cosine is 1 / sqrt(3), which is about 54.7356 degrees.
    EXPECT_NEAR(Vector3::Angle({1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), 54.7356f, 1e-3f);
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeLimitLength) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // A step of 1 along (3, 0, 4), whose length is 5, gives (0.6, 0, 0.8). A step equal to or
    // above the remaining distance lands on the target. Starting on the target must not divide by
    // zero, and a negative step moves away from it.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 4.0f}, 1.0f, {0.6f, 0.0f, 0.8f}},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 1.0f}, 5.0f, {1.0f, 4.0f, 1.0f}},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 1.0f}, 3.0f, {1.0f, 4.0f, 1.0f}},
        {{2.0f, 2.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, 1.0f, {2.0f, 2.0f, 2.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, -1.0f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));
        // Reuses the table for Vector2 by taking x and z as its two components. Where the 3D move
        // is purely along y, the flat start and target coincide, which tests zero distance again.
        const Vector2 moved2 =
            Vector2::MoveTowards({c.current.x, c.current.z}, {c.target.x, c.target.z}, c.maxDelta);
        EXPECT_TRUE(Near(Vector3(moved2.x, 0.0f, moved2.y), Vector3(c.expected.x, 0.0f, c.expected.z)));
    }

    // The length is 10 and the limit 5, so every component is halved. The next vector is already
    // shorter than the limit and stays as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.0f, 6.0f, 8.0f}, 5.0f), {0.0f, 3.0f, 4.0f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.0f, 0.3f, 0.4f}, 5.0f), {0.0f, 0.3f, 0.4f}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({-6.0f, 8.0f}, 2.0f), Vector2(-1.2f, 1.6f)));
}

TEST(VectorTest, ProjectionAndReflection) {
    struct Case {
        // The project and onPlane parts add up to v, so each row can be checked by hand.
        Vector3 v, normal, project, onPlane, reflect;
    };
    // Reflection does not normalise the normal: it subtracts twice the dot product times the
    // normal. With normal (0, 0, -4) the dot is -12, so z becomes 3 - 2 * -12 * -4 = -93. A zero
    // normal projects to zero and leaves the other two results equal to v.
    const Case cases[] = {
        {{1.0f, 2.0f, 3.0f}, Vector3::up, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {1.0f, -2.0f, 3.0f}},
        // The normal's length does not matter for projecting.
        {{1.0f, 2.0f, 3.0f},
         {0.0f, 0.0f, -4.0f},
         {0.0f, 0.0f, 3.0f},
         {1.0f, 2.0f, 0.0f},
         {1.0f, 2.0f, -93.0f}},
        {{2.0f, 0.0f, 0.0f},
         {1.0f, 1.0f, 0.0f},
         {1.0f, 1.0f, 0.0f},
         {1.0f, -1.0f, 0.0f},
         {-2.0f, -4.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 3.0f}},
        {{1.0f, 2.0f, 3.0f}, Vector3::zero, Vector3::zero, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " on " << c.normal);
        EXPECT_TRUE(Near(Vector3::Project(c.v, c.normal), c.project));
        EXPECT_TRUE(Near(Vector3::ProjectOnPlane(c.v, c.normal), c.onPlane));
        EXPECT_TRUE(Near(Vector3::Reflect(c.v, c.normal), c.reflect));
    }
    // A ball falling onto the ground at 45 degrees bounces up with the same run.
    EXPECT_TRUE(Near(Vector2::Reflect({1.0f, -1.0f}, Vector2::up), Vector2(1.0f, 1.0f)));
}

TEST(VectorTest, ComponentwiseHelpers) {
    // The signs and sizes are mixed so that Min and Max each have to take components from both
    // vectors.
    const Vector3 a(1.0f, -2.0f, 3.0f);
    const Vector3 b(-4.0f, 5.0f, 0.5f);
    EXPECT_TRUE(Near(Vector3::Min(a, b), {-4.0f, -2.0f, 0.5f}, 0.0f));
    EXPECT_TRUE(Near(Vector3::Max(a, b), {1.0f, 5.0f, 3.0f}, 0.0f));
    EXPECT_TRUE(Near(Vector3::Scale(a, b), {-4.0f, -10.0f, 1.5f}, 0.0f));
    EXPECT_TRUE(Near(Vector2::Scale({2.0f, 3.0f}, {4.0f, -1.0f}), Vector2(8.0f, -3.0f), 0.0f));
    EXPECT_TRUE(Near(Vector2::Min({2.0f, 3.0f}, {4.0f, -1.0f}), Vector2(2.0f, -1.0f), 0.0f));
    EXPECT_TRUE(Near(Vector2::Max({2.0f, 3.0f}, {4.0f, -1.0f}), Vector2(4.0f, 3.0f), 0.0f));
    // Lerp clamps t, so 2 ends exactly on b. LerpUnclamped carries on to a + 2 * (b - a), which is
    // (-9, 12, -2).
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b, 0.0f));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.5f), {-1.5f, 1.5f, 1.75f}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), {-9.0f, 12.0f, -2.0f}));
    EXPECT_TRUE(Near(Vector2::Lerp({0.0f, 0.0f}, {2.0f, 4.0f}, -1.0f), Vector2::zero, 0.0f));
    EXPECT_TRUE(Near(Vector2::LerpUnclamped({0.0f, 0.0f}, {2.0f, 4.0f}, -1.0f), Vector2(-2.0f, -4.0f)));
    EXPECT_FLOAT_EQ(Vector3::Distance(a, {1.0f, 2.0f, 6.0f}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1.0f, 1.0f}, {4.0f, 5.0f}), 5.0f);

    // Chains the compound operators: a + b is (-3, 3, 3.5), subtracting 1 gives (-4, 2, 2.5), and
    // doubling then quartering halves that.
    Vector3 c = a;
    c += b;
    c -= Vector3(1.0f, 1.0f, 1.0f);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_TRUE(Near(c, {-2.0f, 1.0f, 1.25f}));
    EXPECT_TRUE(Near(2.0f * a / 4.0f, a * 0.5f));
}

TEST(VectorTest, SmoothDampClampsTheLengthNotEachComponent) {
    // k = 0.8189472 for smoothTime 1 and dt 0.1, as in the scalar version. The offset of length
    // 10 * sqrt(2) is clamped to length 2, so each component of the change is -sqrt(2).
    const float k = 0.81894716f;
    // Clamping each component by itself would leave changes of -2 instead of -sqrt(2) and bend the
    // path.
    const float s = std::sqrt(2.0f);
    Vector3 velocity;
    const Vector3 result =
        Vector3::SmoothDamp(Vector3::zero, {10.0f, 10.0f, 0.0f}, velocity, 1.0f, 2.0f, 0.1f);
    // The working target is s away on each axis. With a rate of 2 / smoothTime = 2, the first step
    // adds 2 * 0.1 = 0.2 of the change, which is where the factor 1.2 comes from. The velocity
    // factor is 2 * 0.2 = 0.4.
    EXPECT_TRUE(Near(result, Vector3(1.0f, 1.0f, 0.0f) * (s * (1.0f - 1.2f * k))));
    EXPECT_TRUE(Near(velocity, Vector3(1.0f, 1.0f, 0.0f) * (0.4f * s * k)));

    Vector2 velocity2;
    const Vector2 result2 =
        Vector2::SmoothDamp(Vector2::zero, {0.0f, 10.0f}, velocity2, 1.0f, Mathf::Infinity, 0.1f);
    // With no speed limit the whole offset of 10 is used: 10 * (1 - 1.2 * k) for the position and
    // 10 * 0.4 * k for the velocity.
    EXPECT_TRUE(Near(result2, Vector2(0.0f, 0.17263406f)));
    EXPECT_TRUE(Near(velocity2, Vector2(0.0f, 3.2757886f)));
}

TEST(VectorTest, SmoothDampOvershootIsJudgedAlongTheWayToTheTarget) {
    // Sideways speed alone never passes the target, so it is kept.
    Vector3 velocity(0.0f, 50.0f, 0.0f);
    Vector3 result =
        Vector3::SmoothDamp(Vector3::zero, {10.0f, 0.0f, 0.0f}, velocity, 1.0f, Mathf::Infinity, 0.1f);
    // The y axis has no offset, only speed: 50 * 0.1 = 5, times k, gives 4.0947. Its velocity
    // decays to (50 - 2 * 5) * k.
    EXPECT_TRUE(Near(result, {0.17263406f, 4.0947361f, 0.0f}));
    EXPECT_TRUE(Near(velocity, {3.2757886f, 32.757886f, 0.0f}, 1e-4f));

    // Passing the target's height while still far from it along x is no overshoot either.
    velocity = {0.0f, 20.0f, 0.0f};
    result =
        Vector3::SmoothDamp({0.0f, 9.9f, 0.0f}, {10.0f, 10.0f, 0.0f}, velocity, 1.0f, Mathf::Infinity, 0.1f);
    // The height 11.54 is past the target's 10, but x is only at 0.17. The way from start to
    // target and the way from target to result still point in opposing directions overall, so
    // nothing is snapped.
    EXPECT_TRUE(Near(result, {0.17263406f, 11.539621f, 0.0f}));
    EXPECT_TRUE(Near(velocity, {3.2757886f, 13.135912f, 0.0f}, 1e-4f));

    // Moving past the target along the approach snaps onto it and stops.
    velocity = {20.0f, 5.0f, 0.0f};
    result =
        Vector3::SmoothDamp({9.9f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, velocity, 1.0f, Mathf::Infinity, 0.1f);
    // Undamped by the check, x would reach about 11.54. Snapping returns the target itself, so the
    // comparison is exact, and it clears the sideways speed of 5 along with the rest.
    EXPECT_EQ(result.x, 10.0f);
    EXPECT_EQ(result.y, 0.0f);
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_EQ(velocity.y, 0.0f);

    // The same check for Vector2, approaching in the negative direction: from -4.9 at speed -30,
    // the step would carry well past -5.
    Vector2 velocity2(-30.0f, 0.0f);
    const Vector2 result2 =
        Vector2::SmoothDamp({-4.9f, 1.0f}, {-5.0f, 1.0f}, velocity2, 0.5f, Mathf::Infinity, 0.1f);
    EXPECT_EQ(result2.x, -5.0f);
    EXPECT_EQ(result2.y, 1.0f);
    EXPECT_EQ(velocity2.x, 0.0f);
    EXPECT_EQ(velocity2.y, 0.0f);
}

TEST(VectorTest, PrintsTwoDecimals) {
    std::ostringstream out;
    out << Vector3(1.0f, -2.5f, 3.14159f) << ' ' << Vector2(0.004f, 10.0f);
    // Values are rounded to two decimals, so 0.004 prints as 0.00.
    EXPECT_EQ(out.str(), "(1.00, -2.50, 3.14) (0.00, 10.00)");
}

}  // namespace
}  // namespace engine
