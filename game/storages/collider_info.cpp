/*
 * Forwards to the collider's own accessors, in a source that can include the physics header its
 * callers must avoid.
 */
#include "game/storages/collider_info.h"

#include "engine/physics/collider.h"

namespace StorageYard {

engine::SceneObject* ColliderInfo::ObjectOf(const engine::Collider& collider) {
    return collider.sceneObject();
}

engine::Transform* ColliderInfo::TransformOf(const engine::Collider& collider) {
    return collider.transform();
}

}  // namespace StorageYard
