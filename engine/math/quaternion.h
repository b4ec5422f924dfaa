#pragma once

#include <ostream>

#include "engine/math/vector3.h"

namespace engine {

// Unit quaternion rotation. Angles are in degrees; rotations follow the right-hand rule about their
// axis, so AngleAxis(90, up) turns forward into right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rolls about z first, then pitches about x, then yaws about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation taking +Z to forward with +Y as close to up as possible; identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Builds the rotation whose columns are the given orthonormal, unmirrored basis vectors.
    static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the rotation taking a to b, [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    // Both take the shorter way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend: cheaper than Slerp, uneven speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);

    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Each angle in [0, 360); Euler(eulerAngles()) is the same rotation.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360] about a unit axis; the axis is +X for the identity.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// a * b applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion q, Vector3 v);
// q and -q are the same rotation.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace engine
