#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box turned with its object; `size` is the full edge length along each local axis.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}

    Vector3 size = Vector3::one;

    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }
};

}  // namespace engine
