#pragma once

#include <cstdint>

#include "engine/data/reflection.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;
namespace internal {
class PhysicsWorld;
}

// A shape on its object, offset by `center` in the object's local space, on the object's layer.
// A trigger reports contacts and stops nothing; a solid one stops rigid bodies.
//
// Contacts are pairs of colliders in which at least one is a trigger and at least one belongs to a
// rigid body (its object's or a parent's). Scenery never reports contacts with scenery.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;

    // The active, enabled rigid body on this object or its nearest parent that has one; null if none.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the shape as it stands now.
    Bounds bounds() const;
    // Order of first enabling; contacts are delivered in this order.
    uint64_t sequence() const { return sequence_; }

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

protected:
    enum class Shape : uint8_t { Sphere, Box, Capsule };
    explicit Collider(Shape shape) : shape_(shape) {}
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class internal::PhysicsWorld;
    Shape shape_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
