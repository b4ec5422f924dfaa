/*
 * Exercises Quaternion by what rotations do to vectors, since one orientation can be written as
 * several quaternions or Euler triples. Near compares vectors, and SameRotation builds on it by
 * rotating the three basis axes with both quaternions. Negated supplies the other sign of a
 * quaternion for the tests where that sign must not matter. Constructors such as AngleAxis and
 * Euler are checked against known turns and then supply expected values for the interpolation,
 * inverse and look tests, so a failure in an early test can be the cause of later ones. Angles are
 * in degrees throughout.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Bounds the error on each axis separately. A NaN component fails every tolerance, because its
// comparison is false.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    const Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Compares rotations by what they do, so that q and -q, or different Euler triples for one
// orientation, compare equal.
testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    // A rotation is linear, so agreement on three independent axes means agreement on every
    // vector.
    for (Vector3 v : {Vector3::right, Vector3::up, Vector3::forward}) {
        testing::AssertionResult r = Near(actual * v, expected * v, tolerance);
        // Appends the axis and both quaternions to the vector message from Near, so a failure
        // shows what was rotated as well as the mismatch.
        if (!r) return r << " rotating " << v << "; got " << actual << ", expected " << expected;
    }
    return testing::AssertionSuccess();
}

// Flips all four components, which leaves the rotation unchanged: rotating a vector uses the
// quaternion twice, so the signs cancel.
Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

TEST(QuaternionTest, AngleAxisRotatesByTheRightHandRule) {
    // The vector v, turned by the given degrees about axis, must give expected.
    struct Case {
        float degrees;
        Vector3 axis, v, expected;
    };
    // A positive turn about up takes forward to right. The turn of 120 degrees about (1, 1, 1)
    // moves each coordinate axis onto the next, so right becomes up. In the case with axis (0, 5,
    // 0), the y of 2 stays and the z of 3 moves to x.
    const Case cases[] = {
        {90.0f, Vector3::up, Vector3::forward, Vector3::right},
        {-90.0f, Vector3::up, Vector3::forward, Vector3::left},
        {180.0f, Vector3::up, Vector3::forward, Vector3::back},
        {90.0f, Vector3::right, Vector3::up, Vector3::forward},
        {90.0f, Vector3::right, Vector3::forward, Vector3::down},
        {90.0f, Vector3::forward, Vector3::right, Vector3::up},
        // The axis need not be unit length.
        {90.0f, {0.0f, 5.0f, 0.0f}, {0.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 0.0f}},
        {120.0f, {1.0f, 1.0f, 1.0f}, Vector3::right, Vector3::up},
        {45.0f, Vector3::up, Vector3::forward, {std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)}},
        {360.0f, Vector3::up, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
        // No axis, no rotation.
        {90.0f, Vector3::zero, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << c.axis << " applied to " << c.v);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, c.expected));
    }
    // Identity must return the vector unchanged to the last bit, hence the zero tolerance.
    EXPECT_TRUE(Near(Quaternion::identity * Vector3(1.0f, 2.0f, 3.0f), {1.0f, 2.0f, 3.0f}, 0.0f));
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right);
    // Pitch turns forward down, which yaw leaves alone; the other way round forward ends up right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    // Yaw first takes forward to right, and pitch turns about right, so the vector stays there.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));

    // Oblique axes and odd angles, so that no component happens to be zero and hide a sign or
    // ordering mistake.
    const Quaternion a = Quaternion::AngleAxis(33.0f, {1.0f, -2.0f, 0.5f});
    const Quaternion b = Quaternion::AngleAxis(-71.0f, {0.3f, 0.2f, 1.0f});
    const Vector3 v(0.4f, -1.5f, 2.0f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
}

TEST(QuaternionTest, EulerRollsThenPitchesThenYaws) {
    // The euler field holds pitch about x, yaw about y and roll about z, in that order, which is
    // not the order in which they are applied.
    struct Case {
        Vector3 euler, v, expected;
    };
    // In the last case roll takes right to up, and pitch then takes up to forward. With pitch
    // first, right would stay put and roll would end at up. In the case before it, roll takes up
    // to left and yaw takes left to forward.
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::right},
        {{90.0f, 0.0f, 0.0f}, Vector3::forward, Vector3::down},
        {{0.0f, 0.0f, 90.0f}, Vector3::right, Vector3::up},
        // Each case below gives a different answer under any other order.
        {{90.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::down},
        {{0.0f, 90.0f, 90.0f}, Vector3::up, Vector3::forward},
        {{90.0f, 0.0f, 90.0f}, Vector3::right, Vector3::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler << " applied to " << c.v);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected));
        // The overload taking three floats must agree with the one taking a vector.
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.v, c.expected));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    // Both fields are Euler triples in degrees; expected is the input brought into the range from
    // 0 up to 360.
    struct Case {
        Vector3 input, expected;
    };
    // Pitches inside (-90, 90) have exactly one representation.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{-45.0f, 170.0f, 80.0f}, {315.0f, 170.0f, 80.0f}},
        {{30.0f, -120.0f, -60.0f}, {30.0f, 240.0f, 300.0f}},
        {{80.0f, 300.0f, 200.0f}, {80.0f, 300.0f, 200.0f}},
        {{-1.0f, 359.0f, 181.0f}, {359.0f, 359.0f, 181.0f}},
        {{5.0f, 725.0f, -355.0f}, {5.0f, 5.0f, 5.0f}},
    };
    // Whole turns are dropped: -45 becomes 315, 725 becomes 5 after two turns, and -355 also
    // becomes 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.input);
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 e = q.eulerAngles();
        // The angles pass through a float quaternion and back, so they are compared more loosely
        // than rotated vectors.
        EXPECT_TRUE(Near(e, c.expected, 2e-3f));
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }

    // Pitches beyond 90, and gimbal lock itself, come back as another triple for the same rotation.
    const Vector3 others[] = {{120.0f, 10.0f, 20.0f},
                              {-100.0f, 45.0f, 0.0f},
                              {90.0f, 30.0f, 0.0f},
                              {-90.0f, 45.0f, 10.0f},
                              {270.0f, 200.0f, 33.0f},
                              // Tiny negatives must wrap to just below 360, never to 360 itself.
                              {-1e-5f, -1e-5f, -1e-5f}};
    for (const Vector3& input : others) {
        SCOPED_TRACE(testing::Message() << "Euler" << input);
        const Quaternion q = Quaternion::Euler(input);
        const Vector3 e = q.eulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
            // The upper bound is exclusive. Floats near 360 are about 3e-5 apart, so adding 360 to
            // -1e-5 rounds to exactly 360, which the last input above is there to catch.
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // The tolerance is wider than for the ordinary pitches because small errors in the
        // quaternion grow large in the angles near gimbal lock.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f));
    }
}

TEST(QuaternionTest, LookRotationFacesForwardAndKeepsUpUpright) {
    // Neither vector has to be unit length, and up need not be perpendicular to forward. The same
    // type serves the parallel cases further down.
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::up},
        {Vector3::right, Vector3::up},
        {Vector3::back, Vector3::up},
        {{1.0f, 1.0f, 1.0f}, Vector3::up},
        {{-3.0f, 0.5f, -2.0f}, Vector3::up},
        {{0.0f, -1.0f, 1.0f}, Vector3::up},
        {{2.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 1.0f}},
        {Vector3::up, Vector3::forward},
        {{0.2f, -5.0f, 0.1f}, Vector3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // The dot of a quaternion with itself is its squared length, so this requires a unit
        // result even from inputs of other lengths.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
        // Right stays perpendicular to the requested up, and local up leans towards it.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right, c.up.normalized()), 0.0f, 1e-5f);
        // Up can only be followed exactly when it is perpendicular to forward. With forward (1, 1,
        // 1) the local up has to tilt, so only the sign of the dot product is fixed.
        EXPECT_GT(Vector3::Dot(q * Vector3::up, c.up), 0.0f);
    }
    // The up argument is left out here and in the next two checks. Facing world forward is no
    // rotation at all.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90.0f, Vector3::up)));
    // A zero vector gives no direction to face, and the result is then exactly the identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity, 0.0f));

    // With up along forward any roll will do, but the rotation must still face forward.
    const Case parallel[] = {{Vector3::up, Vector3::up},
                             {Vector3::down, Vector3::up},
                             {{1.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 0.0f}},
                             {{0.0f, 0.0f, -3.0f}, Vector3::back},
                             {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}}};
    for (const Case& c : parallel) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // A NaN would fail this comparison too, so it also catches a division by a zero length.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
        // No extra roll thrown in: the turn is exactly the one from forward.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(Vector3::forward, c.forward),
                    1e-2f);
    }
}

// The inputs are normalised only when comparing, so vectors of differing lengths are part of what
// is tested.
TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // The list includes perpendicular, oblique, already aligned and opposite pairs. For opposite
    // vectors any perpendicular axis gives a valid half turn, so the checks below look at where
    // the vector ends and how large the turn is, not at the axis.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},         {{0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, {-2.0f, 0.5f, 1.0f}},  {Vector3::up, {0.0f, 2.0f, 0.0f}},
        {Vector3::forward, Vector3::back},          {Vector3::right, Vector3::left},
        {{1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}, {Vector3::up, Vector3::down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // No detour: the rotation is exactly as large as the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // Here the axis is fixed as well: comparing full rotations rules out an added twist about the
    // target direction.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                             Quaternion::AngleAxis(90.0f, Vector3::up)));
    // With a zero vector there is no direction to turn from, and the identity comes back exactly.
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::right), Quaternion::identity, 0.0f));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    // A general turn, a combined one, no turn, and a half turn, which is its own inverse as a
    // rotation.
    const Quaternion rotations[] = {Quaternion::AngleAxis(37.0f, {1.0f, 2.0f, -0.5f}),
                                    Quaternion::Euler(10.0f, 200.0f, -75.0f), Quaternion::identity,
                                    Quaternion::AngleAxis(180.0f, Vector3::right)};
    const Vector3 v(0.3f, -2.0f, 1.1f);
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(q);
        const Quaternion inv = Quaternion::Inverse(q);
        // The inverse has to cancel from either side.
        EXPECT_TRUE(SameRotation(q * inv, Quaternion::identity));
        EXPECT_TRUE(SameRotation(inv * q, Quaternion::identity));
        EXPECT_TRUE(Near(inv * (q * v), v));
    }
    // Works for a quaternion that is not unit length too.
    const Quaternion q(0.0f, 2.0f, 0.0f, 2.0f);
    // The squared length is 8. Flipping the sign of y alone would give a product with w = 8, so
    // the inverse must also divide by 8: (0, -0.25, 0, 0.25), which brings w back to 0.5 + 0.5 =
    // 1.
    const Quaternion product = q * Quaternion::Inverse(q);
    EXPECT_NEAR(product.x, 0.0f, 1e-6f);
    EXPECT_NEAR(product.y, 0.0f, 1e-6f);
    EXPECT_NEAR(product.z, 0.0f, 1e-6f);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
}

TEST(QuaternionTest, SlerpMovesAtEvenSpeedTheShortWay) {
    const Quaternion quarter = Quaternion::AngleAxis(90.0f, Vector3::up);
    // The two expected values differ only where t lies outside 0 to 1: slerp stops at an end,
    // while slerpUnclamped carries on at the same rate.
    struct Case {
        const char* name;
        Quaternion from, to;
        float t;
        Quaternion slerp, slerpUnclamped;
    };
    // At t = 2 the clamped form stays on the quarter turn, and the unclamped one reaches 180
    // degrees. At t = -1, going from 90 towards 0, it backs away to 180. A target of 270 degrees
    // is reached through -90, so halfway is -45. The nearly equal pair covers angles so small that
    // the textbook formula divides by a sine close to zero.
    const Case cases[] = {
        {"midpoint", Quaternion::identity, quarter, 0.5f, Quaternion::AngleAxis(45.0f, Vector3::up),
         Quaternion::AngleAxis(45.0f, Vector3::up)},
        {"quarter of the way", Quaternion::identity, quarter, 0.25f,
         Quaternion::AngleAxis(22.5f, Vector3::up), Quaternion::AngleAxis(22.5f, Vector3::up)},
        {"negated target", Quaternion::identity, Negated(quarter), 0.5f,
         Quaternion::AngleAxis(45.0f, Vector3::up), Quaternion::AngleAxis(45.0f, Vector3::up)},
        {"270 is -90", Quaternion::identity, Quaternion::AngleAxis(270.0f, Vector3::up), 0.5f,
         Quaternion::AngleAxis(-45.0f, Vector3::up), Quaternion::AngleAxis(-45.0f, Vector3::up)},
        {"beyond the end", Quaternion::identity, quarter, 2.0f, quarter,
         Quaternion::AngleAxis(180.0f, Vector3::up)},
        {"before the start", quarter, Quaternion::identity, -1.0f, quarter,
         Quaternion::AngleAxis(180.0f, Vector3::up)},
        {"nearly equal", Quaternion::identity, Quaternion::AngleAxis(0.5f, Vector3::right), 0.5f,
         Quaternion::AngleAxis(0.25f, Vector3::right), Quaternion::AngleAxis(0.25f, Vector3::right)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(c.from, c.to, c.t), c.slerp));
        EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(c.from, c.to, c.t), c.slerpUnclamped));
    }

    // Halfway between two rotations is equally far from both, and half as far as the ends are apart.
    const Quaternion a = Quaternion::Euler(20.0f, 40.0f, -10.0f);
    const Quaternion b = Quaternion::Euler(-50.0f, 130.0f, 60.0f);
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    // The two halves are measured separately, because a point off the direct path could match one
    // distance and miss the other.
    EXPECT_NEAR(Quaternion::Angle(a, mid), Quaternion::Angle(a, b) / 2.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(mid, b), Quaternion::Angle(a, b) / 2.0f, 1e-2f);
    const Quaternion third = Quaternion::Slerp(a, b, 1.0f / 3.0f);
    // The midpoint cannot show even speed, since a normalised straight blend passes through it
    // too. A third of the way can.
    EXPECT_NEAR(Quaternion::Angle(a, third), Quaternion::Angle(a, b) / 3.0f, 1e-2f);

    // Lerp takes the same path, normalised, but not at constant speed.
    const Quaternion lerped = Quaternion::Lerp(a, Negated(b), 0.5f);
    // Negating b tests that Lerp also picks the nearer sign. Blending a with the far sign would
    // lead away from the midpoint that Slerp found.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(lerped, mid, 1e-4f));
    // A t of 3 is clamped to 1 and ends on b.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
}

TEST(QuaternionTest, AngleAndRotateTowards) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(70.0f, {1.0f, 2.0f, 3.0f})),
                70.0f, 1e-2f);
    // A turn of 350 degrees is only 10 away from none, because the angle is measured the short way
    // and does not exceed 180.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(350.0f, Vector3::up), Quaternion::identity), 10.0f,
                1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(30.0f, Vector3::up),
                                  Quaternion::AngleAxis(-60.0f, Vector3::up)),
                90.0f, 1e-2f);
    const Quaternion q = Quaternion::Euler(12.0f, 34.0f, 56.0f);
    // These must be exactly 0. The float just below 1 already gives an arccosine that works out to
    // about 0.04 degrees, so rounding in the dot product must not reach the result.
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);

    const Quaternion target = Quaternion::AngleAxis(90.0f, Vector3::up);
    // The last argument is the largest step in degrees, here a third of the full quarter turn.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30.0f),
                             Quaternion::AngleAxis(30.0f, Vector3::up)));
    // A step of 120 exceeds the 90 that remain, so it stops on the target without passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 120.0f), target));
    // A negative step moves away from the target, here to -30 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, -30.0f),
                             Quaternion::AngleAxis(-30.0f, Vector3::up)));
    const Quaternion same = Quaternion::RotateTowards(target, target, 5.0f);
    // With no angle left there is nothing to divide the step by. The input must come back with its
    // components unchanged, not merely as an equal rotation.
    EXPECT_EQ(same.y, target.y);
    EXPECT_EQ(same.w, target.w);
}

TEST(QuaternionTest, ToAngleAxisRecoversAngleAxis) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // The turn of 300 degrees about -Z must come back as given, not folded into 60 degrees about
    // +Z. At 0.5 degrees the vector part is only about 0.004 long, so recovering a unit axis
    // depends on dividing by that small length.
    const Case cases[] = {{75.0f, {1.0f, 2.0f, 3.0f}},
                          {180.0f, Vector3::up},
                          {300.0f, {0.0f, 0.0f, -2.0f}},
                          {0.5f, Vector3::right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << c.axis);
        float degrees = 0.0f;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-2f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-3f));
    }
    // Starts at a value the call must replace, so an output left unwritten would show.
    float degrees = -1.0f;
    Vector3 axis;
    Quaternion::identity.ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // No turn has no axis of its own; right is reported so that the caller still gets a unit
    // vector.
    EXPECT_TRUE(Near(axis, Vector3::right, 0.0f));
}

TEST(QuaternionTest, EqualityTreatsOppositeSignsAsOneRotation) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    // The dot of a unit quaternion with its negation is -1, so equality has to accept that as well
    // as a dot near 1.
    EXPECT_TRUE(q == Negated(q));
    EXPECT_TRUE(q == Quaternion::Euler(10.0f, 20.0f, 30.0f));
    // 0.2 degrees apart has a dot of about 0.9999985, below the threshold.
    EXPECT_TRUE(q != q * Quaternion::AngleAxis(0.2f, Vector3::up));
    // Turns 0.05 degrees apart have a dot of about 0.9999999, close enough to count as equal.
    // Equality is therefore a tolerance on the angle and not a bitwise match.
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.05f, Vector3::up));

    // The length is 5, from 3 and 4, which gives 0.6 and 0.8.
    Quaternion scaled(0.0f, 3.0f, 0.0f, 4.0f);
    scaled.Normalize();
    EXPECT_FLOAT_EQ(scaled.y, 0.6f);
    EXPECT_FLOAT_EQ(scaled.w, 0.8f);
    // A zero quaternion cannot be scaled to unit length, so normalising falls back to a w of 1.
    EXPECT_FLOAT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).normalized().w, 1.0f);
}

TEST(QuaternionTest, Prints) {
    std::ostringstream out;
    out << Quaternion::identity;
    // Components print as x, y, z, w with five decimals.
    EXPECT_EQ(out.str(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

}  // namespace
}  // namespace engine
