#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A ball; the radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}

    float radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Base<Collider>().Field("radius", &SphereCollider::radius);
    }
};

}  // namespace engine
