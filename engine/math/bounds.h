/*
 * Grows an axis-aligned box around points and tests two boxes for overlap, starting from inverted
 * infinite corners.
 */
#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

// Axis-aligned box; empty until a point is added (an empty box intersects nothing).
struct Bounds {
    Vector3 min{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 max{-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity};

    bool empty() const { return min.x > max.x; }
    // Check empty() first: infinity plus minus infinity gives NaN.
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return empty() ? Vector3::zero : max - min; }
    void Encapsulate(Vector3 p) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    // The comparisons are inclusive, so boxes that only share a face intersect.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

}  // namespace engine
