/*
 * Keeps the physics world's collider list in step with each collider's life: enabling adds it,
 * disabling removes it, and destruction also ends its contacts.
 */
#include "engine/physics/collider.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(SphereCollider);
SY_REGISTER_TYPE(BoxCollider);
SY_REGISTER_TYPE(CapsuleCollider);

Rigidbody* Collider::attachedRigidbody() const {
    // Disabled or inactive bodies are passed over, so a collider below one can belong to a body
    // higher up.
    for (Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* body = t->sceneObject()->GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled())
            return body;
    return nullptr;
}

// Worked out from the transform at each call, so it doesn't wait for the next physics step.
Bounds Collider::bounds() const {
    return internal::PhysicsWorld::ShapeOf(*this).bounds;
}

void Collider::OnEnable() {
    internal::PhysicsWorld::Of(world()).Add(*this);
}
void Collider::OnDisable() {
    internal::PhysicsWorld::Of(world()).Remove(*this);
}
void Collider::OnDestroy() {
    internal::PhysicsWorld::Of(world()).Destroyed(*this);
}

}  // namespace engine
