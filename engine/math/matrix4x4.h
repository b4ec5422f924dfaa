#pragma once

#include <array>
#include <ostream>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// 4x4 float matrix stored column-major (m[column * 4 + row]), the layout GL uniforms expect.
// Vectors are columns, so A * B applies B first.
//
// Camera conventions: world space is x right, y up, z forward. LookAt builds a view matrix whose
// view space looks down -Z (as in OpenGL), and Perspective/Ortho produce OpenGL clip space, with
// depth from -1 at the near plane to +1 at the far plane.
struct Matrix4x4 {
    std::array<float, 16> m{};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    float& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    std::array<float, 4> GetColumn(int col) const;
    std::array<float, 4> GetRow(int row) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);

    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix for a camera at eye facing target, with up kept as upright as possible.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up);

    // Full projective transform, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row. Faster, and enough for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction transform: no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
std::ostream& operator<<(std::ostream& os, const Matrix4x4& matrix);

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
