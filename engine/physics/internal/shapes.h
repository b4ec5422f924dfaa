#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine::internal {

// A collider's shape in world space: a "round" shape is every point within `radius` of the segment
// a-b (a ball when a == b, a capsule otherwise); a box has a centre, three unit axes and half sizes.
struct WorldShape {
    enum class Kind { Round, Box };
    Kind kind = Kind::Round;
    Vector3 a, b;
    float radius = 0.0f;
    Vector3 center;
    Vector3 axis[3] = {Vector3::right, Vector3::up, Vector3::forward};
    Vector3 half;
    Bounds bounds;

    static WorldShape Ball(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, Vector3 half, Quaternion rotation);
    void Translate(Vector3 delta);
};

// How far and which way to move shape `a` so that it no longer overlaps `b`.
struct Penetration {
    Vector3 normal;  // unit, from b toward a
    float depth = 0.0f;
};

// True when the shapes overlap or touch; fills `out` when given.
bool Overlap(const WorldShape& a, const WorldShape& b, Penetration* out = nullptr);

// Distance along the unit direction at which the ray enters the shape, within maxDistance. A ray that
// starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

}  // namespace engine::internal
