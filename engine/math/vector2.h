/*
 * Provides a 2D float vector with its arithmetic, plus a damping template that works for other
 * vector types too. Operands are passed by value, and lengths derive from sqrMagnitude, so limits
 * are tested on squared values and the square root is taken only when a real length is needed.
 * Vectors too short to have a direction turn into zero instead of dividing by a tiny number.
 * SmoothDamp is the one operation with state that lasts between calls: the velocity belongs to the
 * caller, who has to pass the same variable back in each time.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Squared distance under which two vectors count as equal. Gameplay rules depend on this exact
    // value (one float step below 1e-10f).
    static constexpr float kEqualSqrDistance = 9.9999994e-11f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here because the type is still incomplete inside its own body; the definitions
    // after the class make them constexpr.
    static const Vector2 zero, one, up, down, left, right;

    // Any index other than 0 or 1, negative ones included, throws std::out_of_range.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : Fail()); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : Fail()); }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector with this direction, or zero when too short to have a reliable one.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(Vector2 v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result can differ from both inputs: (1, 5) and
    // (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static float Distance(Vector2 a, Vector2 b);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(Vector2 from, Vector2 to);
    // Positive when the shortest turn from `from` to `to` is counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

private:
    // The float& return type is never used for a value, but it keeps the conditional in the
    // non-const operator[] an lvalue that a reference can bind to.
    [[noreturn]] static float& Fail() { throw std::out_of_range("Vector2 index out of range"); }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Approximate equality: (0, 0) equals (0.000009, 0), whose squared distance is 8.1e-11. It is not
// transitive, so it does not suit hashing or sorted keys. A NaN component makes the result false,
// even for a vector compared with itself.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < Vector2::kEqualSqrDistance;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8); a length of 1e-5 or less gives zero.
    return mag > 1e-5f ? *this / mag : zero;
}

inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

// A t outside [0, 1] extrapolates: from (0, 0) to (2, 0), t = 1.5 gives (3, 0).
constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

inline Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // would make a negative step look like a positive one; a negative step moves away from the
    // target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From (0, 0) towards (3, 4) with a step of 2, the unit direction (0.6, 0.8) gives (1.2, 1.6).
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

inline Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

inline float Vector2::Angle(Vector2 from, Vector2 to) {
    // One root of the product equals the product of both lengths, so neither input has to be
    // normalised.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where the arc cosine is
    // undefined, hence the clamp.
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

inline float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign: from right to up it is 1 * 1 - 0 * 0 = 1, so the
    // result is +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// The normal must have unit length. Direction (1, -1) against normal (0, 1) has dot product -1 and
// gives (1, 1).
constexpr Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

namespace detail {

// Mathf::SmoothDamp for any vector type, with the speed limit applied to the vector's length and
// the overshoot test done along the direction of travel.
template <class V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // Keeps the division below finite when the caller passes zero or a negative time.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: at x = 1 this is 1 / 2.715 = 0.3683, against
    // 0.3679.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const V originalTarget = target;
    // Limiting the remaining distance limits the speed. The target is then pulled in to match, so
    // the real one is kept above for the overshoot test.
    const V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    // From rest at (0, 0) towards (10, 0), with smoothTime 1, deltaTime 0.5 and no effective speed
    // limit, omega is 2 and change.x is -10. That makes temp.x -10, the new velocity 20 * 0.3683 =
    // 7.37 and the output 10 - 20 * 0.3683 = 2.63.
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    V output = target + (change + temp) * k;

    // A positive dot product means the output lies beyond the target. Clearing the velocity as
    // well keeps the next call from carrying on past it.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::zero;
    }
    return output;
}

}  // namespace detail

inline Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return os << buf;
}

}  // namespace engine
