/*
 * Exercises Matrix4x4 through GoogleTest, comparing products, inverses, projections and camera
 * views with results worked out by hand or by another route. The two Near overloads carry the
 * approximate comparisons and print both values on failure, while EXPECT_EQ is kept for elements
 * that must come out exact. The TRS and inverse tests run over one shared table of transforms; the
 * others build their own inputs, so no test depends on another having run. The conventions pinned
 * here rest on each other: column-major storage, column vectors with the right operand applied
 * first, and a view space that looks down -Z into a clip cube from -1 to 1.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Compares component by component, so the tolerance bounds the error on each axis and not the
// distance. A tolerance of 0 demands equal components. A NaN component makes its comparison false
// and therefore ends in the failure branch.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    const Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Stops at the first element out of tolerance. The reported index is a storage index, so element 9
// means column 2, row 1, while the printed matrices below it read row by row.
testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    for (std::size_t i = 0; i < 16; ++i) {
        // Written as a negated <= so that NaN fails. With a plain > test a NaN element would
        // compare false and pass as equal.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return testing::AssertionFailure() << "element " << i << " differs; got\n"
                                               << actual << "\nexpected\n"
                                               << expected;
        }
    }
    return testing::AssertionSuccess();
}

// One transform for the TRS and inverse tests. The euler field holds degrees, as passed to
// Quaternion::Euler.
struct TrsCase {
    Vector3 translation, euler, scale;
};
// No scale component may be zero here, because the inverse test inverts each entry. The scale
// products, and so the determinants, are 1, 1, 3, 0.4 and -1.
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}, {1.0f, 1.0f, 1.0f}},
    {{-5.0f, 0.5f, 7.0f}, {-80.0f, 200.0f, 45.0f}, {2.0f, 0.5f, 3.0f}},
    {{100.0f, -50.0f, 25.0f}, {33.0f, -147.0f, 12.0f}, {0.1f, 4.0f, 1.0f}},
    // Mirrored.
    {{0.0f, 3.0f, -1.0f}, {0.0f, 90.0f, 0.0f}, {-1.0f, 1.0f, 1.0f}},
};

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // Element (row, column) lives at column * 4 + row, so the translation in column 3 fills
    // indices 12 to 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    // Guards the argument order of operator(): with row and column swapped, this would read m[12]
    // and give 1.
    EXPECT_EQ(t(3, 0), 0.0f);
    EXPECT_EQ(t.GetColumn(3), (std::array<float, 4>{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(t.GetRow(0), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(t.GetRow(3), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(t.GetPosition(), {1.0f, 2.0f, 3.0f}, 0.0f));

    Matrix4x4 m = Matrix4x4::identity;
    // Row 1, column 2 lands at index 9. Row-major storage would put it at index 6. The transpose
    // then has to move the value to (2, 1) and leave 0 behind at (1, 2).
    m(1, 2) = 5.0f;
    EXPECT_EQ(m.m[2 * 4 + 1], 5.0f);
    EXPECT_EQ(m.transpose()(2, 1), 5.0f);
    EXPECT_EQ(m.transpose()(1, 2), 0.0f);
}

TEST(Matrix4x4Test, MultiplyPointOfTrsScalesRotatesThenTranslates) {
    // The origin isolates the translation, since neither scale nor rotation can move it. The
    // remaining points bring in the other two parts.
    const Vector3 points[] = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.3f, -2.0f, 4.5f}, {-7.0f, 8.0f, -9.0f}};
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << "T" << c.translation << " R" << c.euler << " S" << c.scale);
        const Quaternion r = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.translation, r, c.scale);
        // The rightmost factor acts first, so this product spells out scale, then rotation, then
        // translation.
        EXPECT_TRUE(Near(
            trs, Matrix4x4::Translate(c.translation) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(c.scale)));
        // Zero tolerance: the position has to come back exactly as it was passed in, with no
        // rounding from the rotation or scale.
        EXPECT_TRUE(Near(trs.GetPosition(), c.translation, 0.0f));
        for (const Vector3& p : points) {
            // Computed with quaternion and vector operations alone, so a mistake in the matrix
            // code cannot cancel itself out in the expected value.
            const Vector3 expected = c.translation + r * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
            // The bottom row of a TRS matrix is 0, 0, 0, 1, so the point form that divides by w
            // and the 3x4 form must agree here. They would differ for a projection.
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
            // Directions ignore the translation, so the expected value leaves c.translation out.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), r * Vector3::Scale(c.scale, p)));
        }
    }
}

TEST(Matrix4x4Test, InverseOfTrsGivesIdentity) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << "T" << c.translation << " R" << c.euler << " S" << c.scale);
        const Matrix4x4 trs = Matrix4x4::TRS(c.translation, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = trs.inverse();
        // The small scale with a large offset puts entries near 1000 in the inverse.
        EXPECT_TRUE(Near(trs * inv, Matrix4x4::identity, 1e-3f));
        // Both orders are tried, since float error differs between the two products.
        EXPECT_TRUE(Near(inv * trs, Matrix4x4::identity, 1e-3f));
        const Vector3 p(0.3f, -2.0f, 4.5f);
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));
        // Rotation and translation leave volume unchanged, so the determinant is the product of
        // the scales: 2 * 0.5 * 3 = 3 for the third case, and -1 for the mirrored one.
        EXPECT_NEAR(trs.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4Test, InverseHandlesProjectionsAndRejectsSingularMatrices) {
    // A perspective factor gives the product a bottom row other than 0, 0, 0, 1, so an inverse
    // that assumed an affine matrix would fail here.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f) *
                                     Matrix4x4::LookAt({2.0f, 5.0f, -8.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(viewProjection * viewProjection.inverse(), Matrix4x4::identity, 1e-3f));
    // The point must lie in front of the camera, away from the plane through the eye where w is 0.
    // It is about 9.4 units ahead of the eye at (2, 5, -8).
    const Vector3 p(0.5f, 1.5f, 0.7f);
    // Both directions need the divide by w: once to reach clip cube coordinates and once more to
    // come back to world space.
    EXPECT_TRUE(Near(viewProjection.inverse().MultiplyPoint(viewProjection.MultiplyPoint(p)), p, 1e-3f));

    // A matrix with every entry in play.
    Matrix4x4 dense;
    // Filled in storage order, so 2, -1, 0, 3 is the first column and not the first row. The
    // determinant is -31, so an inverse exists.
    const float values[16] = {2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -3, 2, 0, 1, 1};
    for (std::size_t i = 0; i < 16; ++i)
        dense.m[i] = values[i];
    EXPECT_TRUE(Near(dense * dense.inverse(), Matrix4x4::identity));
    EXPECT_TRUE(Near(dense.inverse() * dense, Matrix4x4::identity));

    EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).determinant(), 0.0f);
    // Flattening y makes the determinant 0. The inverse of such a matrix is the zero matrix, with
    // no infinities or NaN from a division by that determinant.
    EXPECT_TRUE(Near(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).inverse(), Matrix4x4::zero, 0.0f));
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
    const Matrix4x4 a =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), {2.0f, 2.0f, 2.0f});
    const Matrix4x4 b =
        Matrix4x4::TRS({-4.0f, 0.0f, 1.0f}, Quaternion::Euler(30.0f, 0.0f, 10.0f), {1.0f, 3.0f, 0.5f});
    const Vector3 p(0.5f, -1.0f, 2.0f);
    // Multiplying the matrices first must match applying b to the point and then a to the result.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
    // Transposing a product reverses its factors, so b comes first on the right-hand side.
    EXPECT_TRUE(Near((a * b).transpose(), b.transpose() * a.transpose()));
    // Translating then rotating is not rotating then translating.
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::up));
    const Matrix4x4 step = Matrix4x4::Translate(Vector3::forward);
    // The step carries the origin to forward, and the quarter turn about up then swings that to
    // right. In the next check the turn comes first and leaves the origin where it is, so only the
    // step shows.
    EXPECT_TRUE(Near((turn * step).MultiplyPoint(Vector3::zero), Vector3::right));
    EXPECT_TRUE(Near((step * turn).MultiplyPoint(Vector3::zero), Vector3::forward));
    EXPECT_TRUE(Near(Matrix4x4::identity * a, a, 0.0f));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumOntoTheClipCube) {
    // The field of view is the full vertical angle in degrees. The near and far values are
    // positive distances, although the points they describe have negative z.
    struct Case {
        float fov, aspect, zNear, zFar;
    };
    const Case cases[] = {
        {60.0f, 16.0f / 9.0f, 0.3f, 1000.0f}, {90.0f, 1.0f, 1.0f, 10.0f}, {35.0f, 0.5f, 0.05f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fov " << c.fov << " aspect " << c.aspect << " " << c.zNear << ".." << c.zFar);
        const Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        // Half the frustum height at distance 1. Multiplying by a distance gives the half height
        // there: for 90 degrees, aspect 1 and near 1, the upper right near corner is (1, 1, -1).
        const float halfHeight = std::tan(c.fov * Mathf::Deg2Rad / 2.0f);
        const float halfWidth = halfHeight * c.aspect;
        // The view looks down -Z.
        EXPECT_TRUE(Near(p.MultiplyPoint({0.0f, 0.0f, -c.zNear}), {0.0f, 0.0f, -1.0f}));
        // The far plane gets a wider tolerance than the near plane, as does the far corner below.
        EXPECT_TRUE(Near(p.MultiplyPoint({0.0f, 0.0f, -c.zFar}), {0.0f, 0.0f, 1.0f}, 1e-3f));
        EXPECT_TRUE(Near(p.MultiplyPoint({halfWidth * c.zNear, halfHeight * c.zNear, -c.zNear}),
                         {1.0f, 1.0f, -1.0f}));
        EXPECT_TRUE(Near(p.MultiplyPoint({-halfWidth * c.zFar, -halfHeight * c.zFar, -c.zFar}),
                         {-1.0f, -1.0f, 1.0f}, 1e-3f));
        // Only the range is checked, because depth is not linear in distance. With near 1 and far
        // 10 the midpoint 5.5 maps to about 0.82, not 0.
        const float mid = 0.5f * (c.zNear + c.zFar);
        const float depth = p.MultiplyPoint({0.0f, 0.0f, -mid}).z;
        EXPECT_GT(depth, -1.0f);
        EXPECT_LT(depth, 1.0f);
        // Clip w is the distance in front of the camera.
        EXPECT_EQ(p(3, 2), -1.0f);
        EXPECT_EQ(p(3, 3), 0.0f);
    }
}

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoTheClipCube) {
    // The arguments run left, right, bottom, top, near, far. Near and far are distances down -Z,
    // so the box spans z from -0.5 to -20.
    const Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 6.0f, -1.0f, 3.0f, 0.5f, 20.0f);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4.0f, -1.0f, -0.5f}), {-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(Near(o.MultiplyPoint({6.0f, 3.0f, -20.0f}), {1.0f, 1.0f, 1.0f}));
    // The centre of the box, for example x = (-4 + 6) / 2 = 1 and z = -(0.5 + 20) / 2 = -10.25,
    // must land on the origin. Unlike perspective, depth here is linear.
    EXPECT_TRUE(Near(o.MultiplyPoint({1.0f, 1.0f, -10.25f}), {0.0f, 0.0f, 0.0f}));
}

TEST(Matrix4x4Test, LookAtPutsTheTargetStraightAheadDownMinusZ) {
    // All vectors are in world space, and cameraRight is a unit direction, not a position.
    struct Case {
        Vector3 eye, target, up;
        // Where a point one unit to the camera's right should land.
        Vector3 cameraRight;
    };
    // World forward is +Z, so looking along +X puts the camera's right at -Z, and looking along -Z
    // puts it at -X. In the last case the view runs along the world's up axis, so a different up
    // vector is needed to fix the roll.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, Vector3::up, Vector3::right},
        {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, Vector3::up, Vector3::back},
        {{3.0f, 4.0f, -2.0f}, {3.0f, 4.0f, -12.0f}, Vector3::up, Vector3::left},
        // Looking straight down with forward at the top of the screen.
        {{1.0f, 10.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, Vector3::forward, Vector3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye << " target " << c.target);
        const Matrix4x4 view = Matrix4x4::LookAt(c.eye, c.target, c.up);
        const float distance = Vector3::Distance(c.eye, c.target);
        EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vector3::zero));
        // The view keeps lengths, so the target stays at its true distance from the eye.
        EXPECT_TRUE(Near(view.MultiplyPoint(c.target), {0.0f, 0.0f, -distance}));
        EXPECT_TRUE(Near(view.MultiplyPoint(c.eye + c.cameraRight), Vector3::right));
        // View direction cross right gives the camera's up. The product is as long as the distance
        // to the target, hence the normalisation before it is used as a one-unit step.
        EXPECT_TRUE(
            Near(view.MultiplyPoint(c.eye + Vector3::Cross(c.target - c.eye, c.cameraRight).normalized()),
                 Vector3::up));
        // Rigid but mirrored: the camera's forward becomes -Z.
        EXPECT_NEAR(view.determinant(), -1.0f, 1e-4f);
    }

    // Through a projection, something right of centre lands right of centre on screen.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.1f, 100.0f) *
                                     Matrix4x4::LookAt(Vector3::zero, Vector3::forward);
    // The point is 5 units ahead, so w is 5. With a 60 degree field of view, x becomes 1 / (5 *
    // tan 30), about 0.35, and y half of that.
    const Vector3 ndc = viewProjection.MultiplyPoint({1.0f, 0.5f, 5.0f});
    EXPECT_GT(ndc.x, 0.0f);
    EXPECT_GT(ndc.y, 0.0f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

TEST(Matrix4x4Test, PrintsRowByRow) {
    std::ostringstream out;
    out << Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // Tabs separate columns and newlines separate rows, with none after the last row. The
    // translation shows at the end of the first three rows even though it is contiguous in
    // storage.
    EXPECT_EQ(out.str(),
              "1.00000\t0.00000\t0.00000\t1.00000\n0.00000\t1.00000\t0.00000\t2.00000\n"
              "0.00000\t0.00000\t1.00000\t3.00000\n0.00000\t0.00000\t0.00000\t1.00000");
}

}  // namespace
}  // namespace engine
