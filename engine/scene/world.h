#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/time.h"

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The named points of a frame at which engine systems (physics, tweens, UI, rendering) do their work.
enum class FramePhase {
    Input,        // before first-frame handlers
    PhysicsStep,  // once per physics step, after the per-step handlers: simulate, then triggers
    Tweens,       // after per-frame handlers and frame routines
    UiLayout,     // after the after-update handlers
    Render,
    FrameEnd,  // after end-of-frame routines and deferred destruction
};

class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual void OnPhase(FramePhase phase) = 0;
    // An object is being destroyed: its components have had their disable and destroy handlers.
    virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
    // An object's active-in-hierarchy state or its parent changed.
    virtual void OnHierarchyChanged(SceneObject& /*object*/) {}
    // A component's enabled-and-active state changed (also when it is added to an active object).
    virtual void OnComponentStateChanged(Component& /*component*/) {}
    // A component is being destroyed on its own (an object's are told through OnObjectDestroyed).
    virtual void OnComponentDestroyed(Component& /*component*/) {}
    // An object moved among its siblings.
    virtual void OnSiblingOrderChanged(SceneObject& /*object*/) {}
};

// Builds the contents of a named scene into an empty Scene; returns false (after logging why) when
// there is no such scene or it cannot be read.
using SceneSource = std::function<bool(World& world, Scene& scene, std::string_view name)>;

namespace internal {
size_t NextServiceId();
template <class T>
size_t ServiceId() {
    static const size_t id = NextServiceId();
    return id;
}
struct ServiceHolder {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    IWorldSystem* system = nullptr;
};
}  // namespace internal

// Everything that lives in one running game: objects, scenes, the frame loop, its schedulers and
// its services (tweens, physics, input, navigation, UI...). Several Worlds may exist at once.
//
// The current World, which the static forms (Time, Tweens, Physics, Input, singletons...) reach, is
// per thread: the World whose frame is running; otherwise the one a CurrentScope or MakeCurrent
// chose; otherwise the World constructed last. When the current World is destroyed, the most
// recently constructed World still alive becomes current (none when none is left).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Checked: asking with no World is a bug. CurrentOrNull is for code that may run without one.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();
    // Makes the World current for its lifetime, then restores the one before (if still alive).
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* previous_;
    };

    // --- services --------------------------------------------------------------------------------
    // One T per World, made on first use (with T(World&) when T has it); a T that is an
    // IWorldSystem joins the frame. Services are destroyed with the World, after its objects, in
    // reverse order of creation.
    template <class T>
    T& Service() {
        const size_t id = internal::ServiceId<T>();
        if (id < services_.size() && services_[id]) [[likely]]
            return *static_cast<T*>(services_[id]);
        return *static_cast<T*>(AddService(id, MakeService<T>()));
    }
    // Null until something asked for it.
    template <class T>
    T* FindService() const {
        const size_t id = internal::ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }
    // Null until something asked for it in the current World (or with no World).
    template <class T>
    static T* FindCurrentService() {
        World* world = CurrentOrNull();
        return world ? world->FindService<T>() : nullptr;
    }

    const TimeState& time() const { return time_; }

    // --- objects ---------------------------------------------------------------------------------
    // New objects join the parent's scene, or the active scene.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; until then the object still reads as present.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachLoadedObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLoadedObject([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* t : o.GetComponents<T>())
                    out.push_back(t);
            return false;
        });
        return out;
    }
    SceneObject* FindObject(std::string_view name) const;  // active objects only
    size_t ObjectCount() const { return objects_.size(); }
    // Every object this World has created, destroyed or not.
    uint64_t objectsCreated() const { return objectsCreated_; }

    // Object pools: a parked hierarchy is held in reserve and counts as absent for every lookup
    // (FindObject, FindObjectsOfType...) and for the state digest. Unparking brings it back as if it
    // had just been made: it moves to the end of the creation order, in the order a fresh copy
    // would be created. Neither changes active flags or parents; the pool does that.
    void Park(SceneObject& root);
    void Unpark(SceneObject& root);

    // Runs the creation and enable handlers of everything added inside the scope only when it ends,
    // in execution order, so a hierarchy built piece by piece comes alive as a whole.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world_;
    };

    // --- scenes ----------------------------------------------------------------------------------
    Scene* CreateScene(std::string name);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    Scene* persistentScene() const { return persistent_; }
    std::vector<Scene*> loadedScenes() const;
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    // Loads at once between frames; asked for during a frame, it happens at the end of that frame
    // (so no caller is destroyed under its own feet). Single first destroys every other
    // non-persistent scene. Returns false when the scene source reports that it cannot build it.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Its objects are destroyed at the end of the frame.
    void UnloadScene(Scene* scene);
    Scene* FindScene(std::string_view name) const;
    // A loaded scene by its handle, or null once it has been unloaded.
    Scene* SceneWithHandle(int handle) const;

    // Adds a scene built over several frames: one piece at the end of each frame, from the next one
    // on. The scene stays hidden (not loaded, its objects inactive) until its last piece is built;
    // then its objects come alive together, as with LoadScene. Without a stepwise source, the scene
    // source builds it in one piece.
    void SetStepwiseSceneSource(StepwiseSceneSource source) { stepwiseSource_ = std::move(source); }
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);
    // Done at the end of the frame that destroys the scene's objects; failed when the scene is not
    // loaded.
    std::shared_ptr<const AsyncOperation> UnloadSceneAsync(Scene* scene);

    // --- the frame -------------------------------------------------------------------------------
    void Tick(float unscaledDeltaTime);
    void AddSystem(IWorldSystem* system);
    void RemoveSystem(IWorldSystem* system);
    void SetFocus(bool hasFocus);
    // Quit handlers, then every object is destroyed. The World stays usable for inspection.
    void Quit();
    bool isQuitting() const { return quitting_; }
    // Called once, when the world starts to quit: after the last frame, before any quit handler runs
    // or any object is destroyed, so a run can take the state it stopped in. Empty: none.
    void SetQuitWatcher(std::function<void()> watcher) { quitWatcher_ = std::move(watcher); }
    bool inFrame() const { return inFrame_; }
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut so physics cannot spiral

    RoutineScheduler& routines() { return routines_; }

    // Engine internals used by SceneObject and Transform.
    void OnReparented(SceneObject& object);
    void OnSiblingOrderChanged(SceneObject& object);
    int RootSiblingIndex(const SceneObject& object) const;
    void NotifyStateChanged(Component& component);
    void NotifyActiveChanged(SceneObject& object);
    void NotifySystemsOfState(Component& component);
    void Created(Component& component);
    void Reused(Component& component);  // its OnReuse, when it has been created

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;
    friend class internal::Lifecycle;

    template <class T>
    internal::ServiceHolder MakeService() {
        T* object;
        if constexpr (std::is_constructible_v<T, World&>)
            object = new T(*this);
        else
            object = new T();
        internal::ServiceHolder holder{object, [](void* p) { delete static_cast<T*>(p); }, nullptr};
        if constexpr (std::is_base_of_v<IWorldSystem, T>) holder.system = object;
        return holder;
    }
    void* AddService(size_t id, internal::ServiceHolder holder);
    void DestroyServices();
    static void SetCurrent(World* world);
    void SwapWorldLocals();

    void ForEachLoadedObject(const std::function<bool(SceneObject&)>& visit) const;
    void RunStarts();
    template <void (*Call)(Component&)>
    void RunList(std::vector<Component*>& list);
    void MergeNew();
    void FlushDestroyed();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunPhase(FramePhase phase);
    void Compact();
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode);
    void UnloadSceneKeepingNoActive(Scene* scene);
    void QuitNow();
    void DestroyEverything();
    void StepSceneBuilds();
    void FinishSceneUnloads();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    SceneSource sceneSource_;
    StepwiseSceneSource stepwiseSource_;
    struct PendingBuild {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<SceneBuild> build;  // null: built in one piece by the scene source
        Scene* scene = nullptr;
        std::string name;
        // Roots built so far with their authored active flags, held inactive until the end.
        std::vector<std::pair<Ref<SceneObject>, bool>> roots;
    };
    std::vector<PendingBuild> builds_;
    std::vector<std::shared_ptr<AsyncOperation>> unloads_;

    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_, physicsList_, afterList_, newlyStarted_;
    std::vector<Component*> destroyQueue_;
    std::vector<SceneObject*> destroyObjectQueue_;
    std::vector<Component*> constructionQueue_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;  // freed after the lists are compacted
    std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
    std::vector<std::pair<std::string, LoadSceneMode>> pendingLoads_;
    int constructionDepth_ = 0;
    bool listsDirty_ = false;

    TimeState time_;
    std::vector<IWorldSystem*> systems_;
    std::vector<void*> services_;                        // by service id; null where none was made
    std::vector<internal::ServiceHolder> serviceOrder_;  // in order of creation
    std::vector<void*> worldLocals_;                     // this World's values of WorldLocal statics
    RoutineScheduler routines_{time_};
    uint64_t nextSeq_ = 1;
    uint64_t objectsCreated_ = 0;
    int nextSceneHandle_ = 1;
    double physicsAccumulator_ = 0.0;
    bool quitting_ = false;
    bool quitRequested_ = false;
    std::function<void()> quitWatcher_;
    bool inFrame_ = false;
};

// Shorthands for the current world.
inline void Destroy(SceneObject* object) {
    World::Current().Destroy(object);
}
inline void Destroy(Component* component) {
    World::Current().Destroy(component);
}
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return World::Current().FindFirstObjectOfType<T>(includeInactive);
}

}  // namespace engine
