/*
 * Builds affine, camera and projection matrices, applies them to points and directions, and
 * inverts them. Translate, Rotate and Scale all go through TRS with neutral values for the other
 * parts, so one place fixes the element layout. The point transforms build on MultiplyVector,
 * adding the translation column and then, for projections, the division by w. The determinant and
 * the inverse share one set of 2x2 minors. A default-constructed matrix is all zeros, so the
 * projection builders write just their non-zero elements.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <cstdio>

#include "engine/math/mathf.h"

namespace engine {

std::array<float, 4> Matrix4x4::GetColumn(int col) const {
    return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
}

std::array<float, 4> Matrix4x4::GetRow(int row) const {
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

// Expects a unit rotation; any other length would skew or stretch the basis vectors.
Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    // Columns are the rotated, scaled basis vectors followed by the translation.
    const Vector3 x = rotation * Vector3(scale.x, 0.0f, 0.0f);
    const Vector3 y = rotation * Vector3(0.0f, scale.y, 0.0f);
    const Vector3 z = rotation * Vector3(0.0f, 0.0f, scale.z);
    const Vector3& t = translation;
    // Listed column by column, so each fourth value belongs to the bottom row (0, 0, 0, 1), which
    // MultiplyPoint3x4 relies on.
    return {{x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, t.x, t.y, t.z, 1.0f}};
}

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
    return TRS(translation, Quaternion::identity, Vector3::one);
}
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero, rotation, Vector3::one);
}
Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::zero, Quaternion::identity, scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical field of view: 90 degrees gives 1, and an aspect of 2 then
    // halves the x scale to 0.5.
    const float f = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two are -2 and -3: view z = -1 gives 2 - 3 = -1 over w = 1,
    // depth -1; z = -3 gives 6 - 3 = 3 over w = 3, depth +1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, the distance in front of the camera, so the later division shrinks far
    // things.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    // Shifts the centre of the range to 0: left 0 and right 4 give scale 0.5 and offset -1,
    // mapping 0 to -1 and 4 to +1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // Inverse of the camera's rigid transform, with z negated so that the camera's forward is -Z.
    const Quaternion rotation = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = rotation * Vector3::right;
    const Vector3 u = rotation * Vector3::up;
    const Vector3 f = rotation * Vector3::forward;
    // The axes go into rows, not columns, because the inverse of a rotation is its transpose. If
    // eye equals target, LookRotation returns identity and the view faces world +Z.
    Matrix4x4 v = identity;
    for (int col = 0; col < 3; ++col) {
        v(0, col) = r[col];
        v(1, col) = u[col];
        v(2, col) = -f[col];
    }
    v(0, 3) = -Vector3::Dot(r, eye);
    v(1, 3) = -Vector3::Dot(u, eye);
    // Positive because the forward row is negated as well: an eye at (0, 0, -5) facing the origin
    // gives -5, which puts the origin at view z = -5.
    v(2, 3) = Vector3::Dot(f, eye);
    return v;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 affine = MultiplyPoint3x4(p);
    // The bottom row times (p, 1). For a TRS matrix this is 1 and the division changes nothing.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return affine / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Written to a separate matrix, so assigning the product back to an operand is fine.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c), shared by the determinant and
// the inverse (Laplace expansion along row pairs).
struct Minors {
    // Both arrays take the column pairs in the order 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i]
    // cover complementary columns.
    float s[6];
    float c[6];
    float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    // Each top minor meets the bottom minor of the other two columns; the signs follow the parity
    // of the column pair.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

}  // namespace

float Matrix4x4::determinant() const {
    return ComputeMinors(*this).det;
}

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    const Minors n = ComputeMinors(a);
    // Compared with exactly zero because small determinants can be legitimate: a uniform scale of
    // 0.01 has about 1e-6.
    if (n.det == 0.0f) return zero;
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 r;
    // Fills in the adjugate, the transposed cofactors. Columns 0 and 1 use the bottom minors,
    // columns 2 and 3 the top ones.
    r(0, 0) = a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3];
    r(0, 1) = -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3];
    r(0, 2) = a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3];
    r(0, 3) = -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3];
    r(1, 0) = -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1];
    r(1, 1) = a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1];
    r(1, 2) = -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1];
    r(1, 3) = a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1];
    r(2, 0) = a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0];
    r(2, 1) = -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0];
    r(2, 2) = a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0];
    r(2, 3) = -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0];
    r(3, 0) = -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0];
    r(3, 1) = a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0];
    r(3, 2) = -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0];
    r(3, 3) = a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0];
    // For a uniform scale of 2 the determinant is 8 and r(0, 0) is 2 * 2 = 4, so the result is
    // 0.5.
    const float invDet = 1.0f / n.det;
    for (float& e : r.m)
        e *= invDet;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    }
    return r;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& matrix) {
    // One row per line so that a failing comparison reads like the maths.
    char buf[208];
    for (int row = 0; row < 4; ++row) {
        // The longest finite float takes 46 characters here, so four with their separators fit in
        // the buffer. The newline comes before every row but the first, leaving none at the end.
        std::snprintf(buf, sizeof buf, "%s%.5f\t%.5f\t%.5f\t%.5f", row == 0 ? "" : "\n", matrix(row, 0),
                      matrix(row, 1), matrix(row, 2), matrix(row, 3));
        os << buf;
    }
    return os;
}

}  // namespace engine
