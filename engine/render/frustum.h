#pragma once

#include <cmath>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace engine {

// View culling: what the render system leaves out of a camera's draw lists.
//
// The six planes of a view-projection's clip volume (GL's -w..w on every axis), pointing inward,
// as (normal, distance) rows of the matrix.
struct Frustum {
    float planes[6][4];

    explicit Frustum(const Matrix4x4& vp) {
        for (int i = 0; i < 3; ++i)
            for (int side = 0; side < 2; ++side) {
                float* p = planes[i * 2 + side];
                const float sign = side == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c)
                    p[c] = vp(3, c) + sign * vp(i, c);
            }
    }

    // False only when the local box, placed by `model`, lies wholly outside one plane. The world
    // box around it is the centre moved and the half extents through |model| (exact for boxes).
    bool MayShow(const Bounds& local, const Matrix4x4& model) const {
        const Vector3 c = model.MultiplyPoint3x4(local.center());
        const Vector3 h = local.size() * 0.5f;
        const Vector3 e{std::abs(model(0, 0)) * h.x + std::abs(model(0, 1)) * h.y + std::abs(model(0, 2)) * h.z,
                        std::abs(model(1, 0)) * h.x + std::abs(model(1, 1)) * h.y + std::abs(model(1, 2)) * h.z,
                        std::abs(model(2, 0)) * h.x + std::abs(model(2, 1)) * h.y + std::abs(model(2, 2)) * h.z};
        for (const float* p : planes) {
            const float distance = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
            const float reach = std::abs(p[0]) * e.x + std::abs(p[1]) * e.y + std::abs(p[2]) * e.z;
            if (distance + reach < 0.0f) return false;
        }
        return true;
    }
};

}  // namespace engine
