/*
 * Enters and leaves the body in the physics world of its own World as it is enabled, disabled or
 * destroyed, and answers pose reads with any move still waiting to be applied.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/internal/physics_world.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(Rigidbody);

// A position given to MovePosition reads back at once, before the transform has it.
Vector3 Rigidbody::position() const {
    return pendingPosition_ ? *pendingPosition_ : transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return pendingRotation_ ? *pendingRotation_ : transform()->rotation();
}

void Rigidbody::OnEnable() {
    internal::PhysicsWorld::Of(world()).Add(*this);
}
void Rigidbody::OnDisable() {
    internal::PhysicsWorld::Of(world()).Remove(*this);
}
void Rigidbody::OnDestroy() {
    internal::PhysicsWorld::Of(world()).Destroyed(*this);
}

}  // namespace engine
