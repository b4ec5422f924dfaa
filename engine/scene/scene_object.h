#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/type_name.h"

namespace engine {

class Scene;
class World;

// A named thing in a scene: a layer, an active flag, one Transform and any number of components.
// Owned by its World; create through World::CreateObject, remove through World::Destroy.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    Transform* transform() const { return transform_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component; its creation handler runs at once when the object is active in the
    // hierarchy, otherwise at its first activation.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        internal::ComponentCallbacks::Set(*raw, internal::ComponentCallbacks::For<T>(), T::kExecutionOrder);
        Attach(std::move(component));
        return raw;
    }
    // For factories that know the type only at run time (loading scenes).
    Component* AddComponent(std::unique_ptr<Component> component, uint8_t callbackBits, int executionOrder);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survives loading other scenes (moves the root of this object's hierarchy to the persistent scene).
    void KeepAcrossSceneLoads();
    // Moves the root of this object's hierarchy into another loaded scene (it is unloaded with it).
    void MoveToScene(Scene& scene);

private:
    friend class World;
    friend class Transform;
    friend class internal::Lifecycle;
    SceneObject(World& world, Scene* scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    std::string name_;
    World* world_;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    uint64_t seq_ = 0;
};

}  // namespace engine

#include "engine/scene/transform.h"

namespace engine {

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->sceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->sceneObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o;
         o = o->transform_->parent() ? o->transform_->parent()->sceneObject() : nullptr) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
