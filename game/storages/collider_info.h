#pragma once

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace StorageYard {

// What a trigger handler needs of the other collider, for sources that also use the renderer's
// headers: the physics and render headers each define an engine::Bounds and cannot meet in one
// translation unit.
class ColliderInfo {
public:
    static engine::SceneObject* ObjectOf(const engine::Collider& collider);
    static engine::Transform* TransformOf(const engine::Collider& collider);
};

}  // namespace StorageYard
