#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/scene/world.h"

namespace engine {

// An authored object hierarchy (assets/templates/<name>.json) instantiated per use. References inside
// it name paths from its root, so every instance's references point into that instance. The creation
// handlers of the new components run when the instantiation returns (or when an enclosing
// World::ConstructionScope ends), in execution order, once the whole hierarchy exists.
class ObjectTemplate final : public Asset {
public:
    // Checks the data (types, fields, values, paths) and keeps it; null after reporting in ctx.
    static std::unique_ptr<ObjectTemplate> FromJson(std::string name, const Json& data, ReadContext& ctx);

    // At the root's authored local pose under parent (the active scene's root when null).
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    // At a world position and rotation.
    SceneObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr) const;
    template <class T>
    T* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const {
        SceneObject* root = Instantiate(position, rotation, parent);
        return root ? root->GetComponent<T>() : nullptr;
    }

    const Json& data() const;
    const std::string& file() const { return file_; }

    // For the hierarchy builder: adds an instance inside an ongoing build.
    SceneObject* Build(World& world, Transform* parent, ReadContext& outer,
                       std::vector<std::string>& stack) const;

private:
    SceneObject* InstantiateAt(Transform* parent, const Vector3* position, const Quaternion* rotation) const;
    std::shared_ptr<const Json> data_;
    std::string file_;
};

// Clones a live hierarchy: every reflected field is copied, references into the original hierarchy
// point to the matching clone, references elsewhere stay. Components of unregistered types are
// skipped with a warning. Creation handlers run as for templates.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// Puts a copy back into the state of `prototype`, an untouched copy of the same template (object
// pools keep one, never created, as the ground truth): names, layers, active flags, local poses and
// every reflected field, with references into the prototype pointing into the copy and the runtime
// listeners of scene events removed; then the copy's created components get OnReuse. Objects and
// components added to the copy since it was made are left as they are. False, with nothing changed,
// when the copy's hierarchy no longer matches the prototype's (a part was destroyed or replaced).
bool RestoreFromPrototype(SceneObject& copy, const SceneObject& prototype);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    SceneObject* clone = Instantiate(*original.sceneObject(), position, rotation, parent);
    return clone ? clone->GetComponent<T>() : nullptr;
}

}  // namespace engine
