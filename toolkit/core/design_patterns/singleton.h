#pragma once

#include "engine/core/ref.h"
#include "engine/scene/world.h"
#include "engine/scene/world_local.h"
#include "toolkit/core/design_patterns/singleton_attribute.h"

namespace DrovaneTools {

// A component type with one registered, globally reachable instance, found in the loaded scenes or
// created on demand according to the type's SingletonAttribute.
//
//   class GameController : public Singleton<GameController> { ... };
//   GameController::Instance()->LevelStart();
template <class T>
class Singleton : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1000;

    // May be null: with auto-create disabled, or while the application quits.
    static T* Instance() {
        if (!_instance) InstantiateInternal(nullptr, nullptr, false);
        return _instance.Get();
    }
    static void Instantiate(T* candidate, engine::SceneObject* host) {
        InstantiateInternal(candidate, host, true);
    }
    // The registration is cleared by the destroy handler once the engine carries the destruction out.
    static void Uninstantiate(bool destroyWholeObject) {
        T* current = _instance.Get();
        if (!current) return;
        if (destroyWholeObject)
            current->world().Destroy(current->sceneObject());
        else
            current->world().Destroy(static_cast<engine::Component*>(current));
    }

protected:
    static T* instance() { return Instance(); }
    static bool applicationQuitting() { return applicationQuitting_; }

    virtual void OnInstantiate() {}
    virtual void OnUninstantiate() {}

    void OnCreate() override {
        if (_instance.Get() == static_cast<T*>(this)) return;
        InstantiateInternal(static_cast<T*>(this), nullptr, false);
    }
    void OnDestroy() override {
        if (_instance.Get() != static_cast<T*>(this)) return;
        OnUninstantiate();
        _instance.Reset();
    }
    void OnQuit() override { applicationQuitting_ = true; }

private:
    static void InstantiateInternal(T* candidate, engine::SceneObject* host, bool forceCreate) {
        if (applicationQuitting_) return;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return;
        constexpr SingletonAttribute policy = SingletonAttributeOf<T>();

        if (_instance) {
            if constexpr (policy.MultipleInstance() == MultipleInstanceMode::Ignore) {
                if (candidate) {
                    if constexpr (policy.Destroy() == DestroyMode::WholeObject)
                        world->Destroy(candidate->sceneObject());
                    else
                        world->Destroy(static_cast<engine::Component*>(candidate));
                }
                return;
            } else {
                Uninstantiate(policy.Destroy() == DestroyMode::WholeObject);
            }
        }

        // Destruction is deferred, so in the Replace case this may still find the old instance;
        // its destroy handler then clears the registration and the next read finds the newcomer.
        _instance = world->FindFirstObjectOfType<T>();

        if (!_instance && (forceCreate || policy.AutoCreate() == AutoCreateMode::Enable)) {
            if (!host) host = world->CreateObject(engine::TypeName<T>());
            _instance = host->AddComponent<T>();
        }

        if constexpr (policy.KeepAcrossScenes() == KeepAcrossScenesMode::Enable) {
            if (T* registered = _instance.Get()) registered->sceneObject()->KeepAcrossSceneLoads();
        }
    }

    // Each World has its own registration and quit flag.
    static inline engine::WorldLocal<engine::Ref<T>> _instance;
    static inline engine::WorldLocal<bool> applicationQuitting_{false};
};

}  // namespace DrovaneTools
