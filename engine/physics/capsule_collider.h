#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A cylinder with hemispherical ends along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height`
// includes both ends and is never less than the diameter.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Base<Collider>()
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace engine
