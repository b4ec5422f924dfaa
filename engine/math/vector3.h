/*
 * Provides the 3D counterpart of Vector2, adding the cross product, projection and a signed angle
 * about an axis. It converts implicitly to and from Vector2 and takes its equality tolerance from
 * there, so both types agree on when values are equal. Damping is delegated to the template in
 * detail, which needs only the arithmetic operators, Dot, ClampMagnitude and zero from the type.
 * Directions shorter than the cut-off in normalized become zero, and the functions that divide by
 * a length check for that case first.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Shared with Vector2, so two vectors with the same z compare as their 2D parts do.
    static constexpr float kEqualSqrDistance = Vector2::kEqualSqrDistance;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // z keeps its default of zero.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Both conversions are implicit so that 2D and 3D values pass freely (z is zero or dropped);
    // mixed arithmetic such as Vector3 + Vector2 is ambiguous on purpose, so convert one side.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    // Drops z without any check, so (1, 2, 3) and (1, 2, 9) become the same 2D value.
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector3 zero, one, up, down, left, right, forward, back;

    // Accepts 0 to 2 for x, y and z; anything else throws std::out_of_range.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : Fail())); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : Fail())); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector with this direction, or zero when too short to have a reliable one.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(Vector3 v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result: Cross(right, up) is forward
    // and Cross(up, right) is back. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b);
    static constexpr Vector3 Max(Vector3 a, Vector3 b);
    static float Distance(Vector3 a, Vector3 b);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(Vector3 from, Vector3 to);
    // Angle carrying the sign of the turn about `axis` (right-hand rule).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Component of v along onNormal; zero for a degenerate normal.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // Leaves the part of v that lies in the plane through the origin with this normal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

private:
    [[noreturn]] static float& Fail() { throw std::out_of_range("Vector3 index out of range"); }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Compares the squared distance, not each component, so small differences on several axes add up:
// an offset of 0.000007 on all three axes gives 1.47e-10 and counts as unequal, although a single
// one would not.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < Vector3::kEqualSqrDistance;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

inline Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    // The result has length 1 or is exactly zero, so callers can detect a direction that was too
    // short by testing for zero.
    return mag > 1e-5f ? *this / mag : zero;
}

constexpr Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

inline float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

// At t = 1 rounding can leave the result slightly off b, because it is computed as a plus the
// difference.
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Returning the target itself, not a computed point, lets a repeated move end exactly on it.
    // The squared comparison holds only for steps that are not negative, so those below zero skip
    // it and back away from the target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

inline Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    // (0, 6, 8) limited to 5 has squared length 100 against 25 and becomes (0, 3, 4); shorter
    // vectors come back unchanged, with no rounding.
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

inline float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero-length input has no direction, so the angle is reported as 0 instead of dividing by
    // zero.
    if (denominator < 1e-15f) return 0.0f;
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The axis decides only the sign; its length does not matter, and the angle is not measured in the
// plane around it. From forward to right the cross product is up, so with axis up the result is
// +90 and with axis down -90.
inline float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

inline Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < Mathf::Epsilon) return zero;
    // Dividing by the squared length lets the normal have any usable length: v = (3, 4, 0) on (2,
    // 0, 0) gives 6 / 4 = 1.5 times the normal, which is (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

// For a degenerate normal Project returns zero, so v comes back unchanged. With v = (3, 4, 0) and
// normal (2, 0, 0) the result is (0, 4, 0).
inline Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

// Flips the part of direction along the normal and keeps the rest. A normal that is not of unit
// length scales that part wrongly, so normalise it first.
constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

// currentVelocity is both read and written: start it at zero and keep one variable per moving
// value. The speed limit holds for the length of the 3D motion, not for each axis.
inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    // Large enough for the longest finite floats: up to 43 characters each with sign and two
    // decimals, plus punctuation and the terminator, come to 136.
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return os << buf;
}

}  // namespace engine
