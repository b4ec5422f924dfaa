#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/type_name.h"

namespace engine {

class Scene;
class World;

namespace internal {
// One address per type: the key of a type in a SceneObject's cache of type tests.
template <class T>
inline char kTypeKey = 0;  // not const: constants may share an address
}  // namespace internal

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

    // Held in reserve by a pool (World::Park): lookups and the state digest pass it by.
    bool parked() const { return parked_; }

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
        for (const TypeMatch& m : MatchesOf<T>())
            if (m.component->IsAlive()) return static_cast<T*>(m.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        const std::vector<TypeMatch>& matches = MatchesOf<T>();
        std::vector<T*> out;
        out.reserve(matches.size());
        for (const TypeMatch& m : matches)
            out.push_back(static_cast<T*>(m.cast));
        return out;
    }
    // Each component of type T in order, without building a list; f must not add or remove
    // components of this object.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (size_t i = 0; i < MatchesOf<T>().size(); ++i)
            f(static_cast<T*>(MatchesOf<T>()[i].cast));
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
    // Every change to components_ goes through here, so that no stale type match survives it.
    void ComponentsChanged() { typeMatches_.clear(); }

    // A component of the requested type, and the same component cast to that type (the cast may
    // move the pointer when the type is a second base).
    struct TypeMatch {
        Component* component;
        void* cast;
    };
    struct TypeMatches {
        const void* type;
        std::vector<TypeMatch> matches;
    };
    // The type tests of the UI and physics walks dominated a frame; their results are kept per
    // requested type until the component list changes. The reference is valid until the next call.
    template <class T>
    const std::vector<TypeMatch>& MatchesOf() const {
        using U = std::remove_cv_t<T>;
        const void* type = &internal::kTypeKey<U>;
        for (const TypeMatches& e : typeMatches_)
            if (e.type == type) return e.matches;
        TypeMatches& e = typeMatches_.emplace_back();
        e.type = type;
        for (const auto& c : components_)
            if (U* t = dynamic_cast<U*>(c.get())) e.matches.push_back({c.get(), t});
        return e.matches;
    }

    std::string name_;
    World* world_;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeMatches> typeMatches_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool parked_ = false;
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
