/*
 * Owns the objects and scenes of a world and drives them through frames. Tick runs queued starts,
 * fixed physics steps, updates, routines and system phases in a set order, then flushes
 * destruction, and leaves scene loads and quitting until the component lists are no longer being
 * walked. Destroy calls just mark and queue; FlushDestroyed runs the handlers, and Compact frees
 * the memory once the raw-pointer lists have been purged. A thread-local current World decides
 * which World's values the static services and WorldLocal statics hold.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world_local.h"

namespace engine {
namespace {

thread_local World* t_current = nullptr;
thread_local std::vector<World*> t_live;  // in order of construction

bool IsLive(const World* world) {
    return std::find(t_live.begin(), t_live.end(), world) != t_live.end();
}

std::vector<internal::WorldLocalSlot>& WorldLocalSlots() {
    // Built on first call, so registrations made during static initialisation find it ready
    // whatever order the source files initialise in.
    static std::vector<internal::WorldLocalSlot> slots;
    return slots;
}

bool RunsBefore(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    // Instance ids break ties, which gives components of equal execution order a fixed sequence
    // instead of one that depends on how they were queued.
    return a->GetInstanceId() < b->GetInstanceId();
}

// Parents come before their children; DestroyNow and Unpark rely on that order.
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform()->children())
        CollectPreOrder(*child->sceneObject(), out);
}

}  // namespace

namespace internal {
size_t NextServiceId() {
    static std::atomic<size_t> next{0};
    return next++;
}

void RegisterWorldLocal(const WorldLocalSlot& slot) {
    WorldLocalSlots().push_back(slot);
}

// The one place that calls the protected handlers of components.
class Lifecycle {
public:
    static void Create(Component& c) { c.OnCreate(); }
    static void Enable(Component& c) { c.OnEnable(); }
    static void Disable(Component& c) { c.OnDisable(); }
    static void Start(Component& c) { c.Start(); }
    static void Update(Component& c) { c.Update(); }
    static void PhysicsUpdate(Component& c) { c.PhysicsUpdate(); }
    static void AfterUpdate(Component& c) { c.AfterUpdate(); }
    static void Focus(Component& c, bool f) { c.OnFocus(f); }
    static void Quit(Component& c) { c.OnQuit(); }
    static void Destroy(Component& c) { c.OnDestroy(); }
    static void Reuse(Component& c) { c.OnReuse(); }
};
}  // namespace internal

using internal::Lifecycle;

// The lists change only in RunStarts and Compact, never while they are being walked.
template <void (*Call)(Component&)>
void World::RunList(std::vector<Component*>& list) {
    // The pointer and count are read once, which holds only while no handler changes the list. The
    // enable flag is read just before each call, so a component disabled by an earlier handler in
    // the same walk is skipped.
    Component* const* items = list.data();
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (items[i]->enableNotified_) Call(*items[i]);
}

World::World() {
    t_live.push_back(this);
    SetCurrent(this);
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, "KeepAcrossSceneLoads", 0, true)));
    persistent_ = scenes_.back().get();
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    {
        // Destroy handlers and services reach this World through the static forms.
        CurrentScope current(*this);
        // Objects go first because their destroy handlers may still use routines and services;
        // services go last.
        DestroyEverything();
        routines_.StopAll();
        DestroyServices();
    }
    std::erase(t_live, this);
    // The World has already left t_live, so the fallback cannot pick the one being destroyed.
    if (t_current == this) SetCurrent(t_live.empty() ? nullptr : t_live.back());
    auto& slots = WorldLocalSlots();
    // This World is no longer current here, so its own values are back in the stashes and the
    // statics hold someone else's.
    for (size_t i = 0; i < worldLocals_.size(); ++i)
        if (worldLocals_[i]) slots[i].destroyStash(worldLocals_[i]);
}

World& World::Current() {
    SY_ASSERT(t_current, "a World-bound service was used with no World");
    return *t_current;
}

World* World::CurrentOrNull() {
    return t_current;
}

void World::MakeCurrent() {
    SetCurrent(this);
}

void World::SetCurrent(World* world) {
    if (t_current == world) return;
    // The outgoing World must swap out before the incoming one swaps in; the other way round, the
    // two would end up with each other's values.
    if (t_current) t_current->SwapWorldLocals();  // the statics get back what they held before
    t_current = world;
    Time::SetCurrentState(world ? &world->time_ : nullptr);
    if (world) world->SwapWorldLocals();
}

// Trades the contents of every WorldLocal static with this World's stash: entering puts this
// World's values in the statics, leaving takes them back out.
void World::SwapWorldLocals() {
    const auto& slots = WorldLocalSlots();
    if (worldLocals_.size() < slots.size()) worldLocals_.resize(slots.size(), nullptr);
    for (size_t i = 0; i < slots.size(); ++i) {
        // A slot registered since the last swap has no stash yet and gets one here.
        if (!worldLocals_[i]) worldLocals_[i] = slots[i].makeStash(slots[i].self);
        slots[i].swap(slots[i].self, worldLocals_[i]);
    }
}

World::CurrentScope::CurrentScope(World& world) : previous_(t_current) {
    SetCurrent(&world);
}

World::CurrentScope::~CurrentScope() {
    // The World that was current before may have been destroyed inside the scope, so the pointer
    // is checked against the live list before use. The fallback is the most recently constructed
    // World still alive.
    if (previous_ && !IsLive(previous_)) previous_ = t_live.empty() ? nullptr : t_live.back();
    SetCurrent(previous_);
}

void* World::AddService(size_t id, internal::ServiceHolder holder) {
    // Ids come from one process-wide counter, so this World's table can have null gaps for
    // services it has not made. serviceOrder_ separately keeps the order of creation, which
    // DestroyServices reverses.
    if (services_.size() <= id) services_.resize(id + 1, nullptr);
    services_[id] = holder.object;
    serviceOrder_.push_back(holder);
    if (holder.system) AddSystem(holder.system);
    return holder.object;
}

void World::DestroyServices() {
    // A service's destructor may still reach another service made before it.
    while (!serviceOrder_.empty()) {
        const internal::ServiceHolder holder = serviceOrder_.back();
        serviceOrder_.pop_back();
        if (holder.system) RemoveSystem(holder.system);
        // The system list and the id table let go of the service before its destructor runs, so
        // neither points at a half-destroyed object.
        std::replace(services_.begin(), services_.end(), holder.object, static_cast<void*>(nullptr));
        holder.destroy(holder.object);
    }
}

// --- objects -------------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->sceneObject()->scene() : activeScene_;
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, scene, std::move(name)));
    SceneObject* object = owned.get();
    object->seq_ = nextSeq_++;
    ++objectsCreated_;
    objects_.push_back(std::move(owned));
    object->transform_ = object->AddComponent<Transform>();
    if (parent) {
        // Linked by hand instead of through SetParent, whose default would keep the world pose:
        // the new object keeps its initial local values relative to the parent, and no reparenting
        // notices go out.
        object->transform_->parent_ = parent;
        object->transform_->Moved();
        parent->children_.push_back(object->transform_);
        // Under an inactive parent the object starts inactive too, so components added afterwards
        // wait for the first activation before their creation handler runs.
        object->activeInHierarchy_ = parent->sceneObject()->activeInHierarchy();
    }
    return object;
}

void World::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive() || object->IsDestroyPending()) return;
    std::vector<SceneObject*> hierarchy;
    CollectPreOrder(*object, hierarchy);
    // Marking the whole hierarchy makes a later Destroy on a child return early. Only the top
    // object is queued, since DestroyNow walks down from it. Until the flush, the objects stay
    // alive and keep their components.
    for (SceneObject* o : hierarchy)
        o->MarkDestroyPending();
    destroyObjectQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->IsDestroyPending()) return;
    // The rest of the code uses an object's transform without checking it, so it may go only
    // together with the object.
    if (component == component->sceneObject()->transform()) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its object instead",
                   component->sceneObject());
        return;
    }
    component->MarkDestroyPending();
    destroyQueue_.push_back(component);
}

SceneObject* World::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachLoadedObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.GetName() == name) found = &o;
        return found != nullptr;
    });
    return found;
}

void World::Park(SceneObject& root) {
    std::vector<SceneObject*> hierarchy;
    CollectPreOrder(root, hierarchy);
    for (SceneObject* o : hierarchy)
        o->parked_ = true;
}

// Moves the hierarchy to the end of objects_ with new sequence numbers, parents first, as if it
// had just been created. Walks that follow the list order, such as FindObject and
// RootSiblingIndex, then see it as the newest.
void World::Unpark(SceneObject& root) {
    std::vector<SceneObject*> hierarchy;
    CollectPreOrder(root, hierarchy);
    std::vector<std::unique_ptr<SceneObject>> moved(hierarchy.size());
    size_t found = 0;
    for (auto& owned : objects_) {
        if (!owned) continue;
        const auto it = std::find(hierarchy.begin(), hierarchy.end(), owned.get());
        if (it == hierarchy.end()) continue;
        // Filing each object under its pre-order position restores parent-first order whatever
        // order objects_ had. The moves leave null entries, which are erased before anything else
        // walks the list.
        moved[static_cast<size_t>(it - hierarchy.begin())] = std::move(owned);
        if (++found == hierarchy.size()) break;
    }
    std::erase_if(objects_, [](const auto& o) { return !o; });
    for (auto& owned : moved) {
        if (!owned) continue;
        owned->parked_ = false;
        owned->seq_ = nextSeq_++;
        objects_.push_back(std::move(owned));
    }
}

void World::Reused(Component& c) {
    // A component whose creation handler has not run yet gets that handler at activation instead,
    // so it is not told of a reuse.
    if (c.created_ && c.IsAlive()) Lifecycle::Reuse(c);
}

void World::ForEachLoadedObject(const std::function<bool(SceneObject&)>& visit) const {
    // By index: a visitor may create objects (lookups that create a singleton do).
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.IsAlive() || o.parked() || !o.scene() || !o.scene()->isLoaded()) continue;
        if (visit(o)) return;
    }
}

World::ConstructionScope::ConstructionScope(World& world) : world_(world) {
    ++world_.constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
    // Scopes nest, and only the outermost one releases the queue. A scene source that opens its
    // own scope inside LoadSceneNow therefore does not wake components early.
    if (--world_.constructionDepth_ > 0) return;
    // Taken out first, so that creation handlers which open another scope fill a new queue and not
    // the one being walked.
    auto queue = std::move(world_.constructionQueue_);
    world_.constructionQueue_.clear();
    std::stable_sort(queue.begin(), queue.end(), RunsBefore);
    // A queued component may have died, been created or been deactivated since it was queued. One
    // that is inactive now is created later by NotifyActiveChanged.
    for (Component* c : queue)
        if (c->IsAlive() && !c->created_ && c->sceneObject()->activeInHierarchy()) world_.Created(*c);
}

void World::Created(Component& c) {
    if (constructionDepth_ > 0) {
        constructionQueue_.push_back(&c);
        return;
    }
    // Set before the handler, so that an activation change made inside it does not create the
    // component a second time.
    c.created_ = true;
    Lifecycle::Create(c);
    NotifyStateChanged(c);
}

// Compares the state the component should have with the one it was last told about, so repeated
// calls without a change do nothing. The flag flips before the handler runs, which keeps a handler
// that toggles its own component from being called again for the same change.
void World::NotifyStateChanged(Component& c) {
    const bool should = c.created_ && c.enabled_ && c.IsAlive() && c.sceneObject()->activeInHierarchy();
    if (should && !c.enableNotified_) {
        c.enableNotified_ = true;
        // One place in the queue is enough: a component disabled and enabled again before the next
        // RunStarts is not queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        Lifecycle::Enable(c);
        NotifySystemsOfState(c);
    } else if (!should && c.enableNotified_) {
        c.enableNotified_ = false;
        Lifecycle::Disable(c);
        NotifySystemsOfState(c);
    }
}

void World::NotifySystemsOfState(Component& c) {
    // By index: a system created on first use joins the list from inside these calls.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnComponentStateChanged(c);
}

void World::OnSiblingOrderChanged(SceneObject& object) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSiblingOrderChanged(object);
}

void World::NotifyActiveChanged(SceneObject& object) {
    Transform* parent = object.transform()->parent();
    const bool now = object.activeSelf() && (!parent || parent->sceneObject()->activeInHierarchy());
    // Descendants depend on this object only through this flag, so when it stays the same there is
    // nothing to pass down. Activating a child under an inactive parent stops here.
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    // Handlers may add components; iterate by index over what was there.
    const size_t count = object.components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *object.components_[i];
        if (!c.IsAlive()) continue;
        // The first activation goes through Created, which itself ends in NotifyStateChanged;
        // later ones need just the enable or disable notice.
        if (now && !c.created_)
            Created(c);
        else
            NotifyStateChanged(c);
        // Deactivating the object ends its components' routines. NotifyStateChanged on its own
        // does not stop them.
        if (!now) routines_.StopAllOf(c);
    }
    // By index: a system created on first use joins the list from inside these calls.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnHierarchyChanged(object);
    // A copy, because handlers reached through the recursion may reparent or reorder the children.
    const auto children = object.transform()->children();
    for (Transform* child : children)
        NotifyActiveChanged(*child->sceneObject());
}

void World::OnReparented(SceneObject& object) {
    // Under a new parent the whole hierarchy joins that parent's scene; an object that becomes a
    // root keeps the scene it had.
    if (Transform* parent = object.transform()->parent()) {
        std::vector<SceneObject*> hierarchy;
        CollectPreOrder(object, hierarchy);
        for (SceneObject* o : hierarchy)
            o->scene_ = parent->sceneObject()->scene();
    }
    NotifyActiveChanged(object);
    // Systems hear of the move even when the active flag did not change, the case in which
    // NotifyActiveChanged returns without telling them.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnHierarchyChanged(object);
}

// Counts the live roots of the same scene that come earlier in objects_, so the order among roots
// is that list's order and not one SetSiblingIndex can change.
int World::RootSiblingIndex(const SceneObject& object) const {
    int index = 0;
    for (const auto& o : objects_) {
        if (o.get() == &object) return index;
        if (o->IsAlive() && o->scene() == object.scene() && !o->transform()->parent()) ++index;
    }
    return index;
}

// --- destruction ---------------------------------------------------------------------------------

void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    routines_.StopAllOf(c);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        Lifecycle::Disable(c);
    }
    if (c.created_) Lifecycle::Destroy(c);
    routines_.StopAllOf(c);  // the destroy handler may have started one
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnComponentDestroyed(c);
    c.MarkDead();
    auto& list = c.sceneObject()->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Kept in the graveyard instead of being freed, because the update lists, queues and
        // callers further up may still hold the raw pointer until Compact.
        graveyardComponents_.push_back(std::move(*it));
        list.erase(it);
        c.sceneObject()->ComponentsChanged();
    }
    listsDirty_ = true;
}

void World::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    std::vector<SceneObject*> hierarchy;
    CollectPreOrder(object, hierarchy);
    // Marks again, since objects may have been parented under this one after Destroy queued it.
    for (SceneObject* o : hierarchy)
        o->MarkDestroyPending();
    // Everything is disabled before anything is destroyed, parents first.
    for (SceneObject* o : hierarchy)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            routines_.StopAllOf(c);
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                Lifecycle::Disable(c);
            }
        }
    for (SceneObject* o : hierarchy)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ && c.IsAlive()) Lifecycle::Destroy(c);
            // Cleared so that later state changes find the component not created and cannot enable
            // it again.
            c.created_ = false;
        }
    for (SceneObject* o : hierarchy) {
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnObjectDestroyed(*o);
        for (auto& c : o->components_) {
            routines_.StopAllOf(*c);
            c->MarkDead();
        }
    }
    // Just the top link leads to a survivor. Links inside the hierarchy can stay, because both of
    // their ends die together.
    object.transform()->DetachFromParent();
    for (SceneObject* o : hierarchy) {
        for (auto& c : o->components_)
            graveyardComponents_.push_back(std::move(c));
        o->components_.clear();
        o->ComponentsChanged();
        o->MarkDead();
    }
    listsDirty_ = true;
}

void World::FlushDestroyed() {
    // Destroy handlers may ask for more destruction; it is carried out in the same pass.
    while (!destroyQueue_.empty() || !destroyObjectQueue_.empty()) {
        // Handlers append to the emptied member queue while this batch is walked; the outer loop
        // then picks up what they added.
        auto components = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Component* c : components)
            DestroyComponentNow(*c);
        auto objects = std::move(destroyObjectQueue_);
        destroyObjectQueue_.clear();
        for (SceneObject* o : objects)
            DestroyNow(*o);
    }
    // Freeing waits until both queues are empty: a batch may still name things that an earlier
    // step killed, and the alive checks have to read them.
    if (listsDirty_) Compact();
}

void World::Compact() {
    auto dead = [](const Component* c) { return !c->IsAlive(); };
    // Every list of raw component pointers is purged here, before the graveyards are cleared
    // below. A new list of that kind needs a line here as well, or it would keep dangling
    // pointers.
    std::erase_if(updateList_, dead);
    std::erase_if(physicsList_, dead);
    std::erase_if(afterList_, dead);
    std::erase_if(startQueue_, dead);
    std::erase_if(constructionQueue_, dead);
    for (auto& o : objects_)
        if (!o->IsAlive()) graveyardObjects_.push_back(std::move(o));
    std::erase_if(objects_, [](const auto& o) { return !o; });
    // Scenes that were unloaded and have emptied go away.
    std::erase_if(scenes_, [this](const auto& s) {
        if (s->loaded_ || s->persistent_ || s->loading_) return false;
        // A scene is kept as long as an object in objects_ points at it, which is why dead objects
        // are taken out first.
        return std::none_of(objects_.begin(), objects_.end(),
                            [&](const auto& o) { return o->scene() == s.get(); });
    });
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    listsDirty_ = false;
}

// --- scenes --------------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), nextSceneHandle_++, false)));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
    // A null, unloaded or persistent scene is ignored without a message, and the active scene
    // stays as it was.
    if (scene && scene->isLoaded() && !scene->isPersistent()) activeScene_ = scene;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->isLoaded() && !s->isPersistent()) out.push_back(s.get());
    return out;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

bool World::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!sceneSource_) {
        Log::Error("Cannot load scene '" + std::string(name) + "': no scene source is set");
        return false;
    }
    if (inFrame_) {
        // During a frame, true means the request was queued, not that the scene loaded; a failure
        // shows up later, when Tick carries it out.
        pendingLoads_.emplace_back(std::string(name), mode);
        return true;
    }
    return LoadSceneNow(std::string(name), mode);
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : loadedScenes())
            UnloadSceneKeepingNoActive(s);
        // The old objects' destroy handlers run before any of the new scene exists.
        FlushDestroyed();
    }
    Scene* scene = CreateScene(name);
    Scene* previousActive = activeScene_;
    activeScene_ = scene;
    bool ok;
    {
        // Creation handlers wait for the end of this block, so they run with the whole scene built
        // and in execution order.
        ConstructionScope scope(*this);
        ok = sceneSource_(*this, *scene, name);
    }
    if (!ok) {
        UnloadScene(scene);
        FlushDestroyed();
        activeScene_ =
            (previousActive && previousActive->isLoaded()) ? previousActive : CreateScene("Untitled");
        return false;
    }
    // An additive load makes the new scene active just for the build, so that new root objects
    // land in it, then gives the role back.
    if (mode == LoadSceneMode::Additive && previousActive && previousActive->isLoaded())
        activeScene_ = previousActive;
    return true;
}

Scene* World::SceneWithHandle(int handle) const {
    for (const auto& s : scenes_)
        if (s->isLoaded() && s->handle() == handle) return s.get();
    return nullptr;
}

// Reserves the scene and its handle at once but builds nothing; StepSceneBuilds does that between
// frames. Without a source, the returned operation is already done and failed, so a caller waiting
// for it does not hang.
std::shared_ptr<const AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!stepwiseSource_ && !sceneSource_) {
        Log::Error("Cannot load scene '" + std::string(name) + "': no scene source is set");
        op->failed_ = op->done_ = true;
        return op;
    }
    PendingBuild build;
    build.op = op;
    build.name = std::string(name);
    build.scene = CreateScene(build.name);
    // Not loaded hides the objects from lookups during the build, and loading_ keeps Compact from
    // freeing a scene that may still be empty.
    build.scene->loaded_ = false;
    build.scene->loading_ = true;
    op->sceneHandle_ = build.scene->handle();
    builds_.push_back(std::move(build));
    return op;
}

// Gives each pending build one step per call. With a stepwise source the first call just makes the
// builder, at progress 0, and later calls run Step. With the plain source the whole scene is built
// in a single call.
void World::StepSceneBuilds() {
    for (size_t i = 0; i < builds_.size();) {
        PendingBuild& b = builds_[i];
        Scene* const previousActive = activeScene_;
        activeScene_ = b.scene;
        float progress = -1.0f;
        {
            ConstructionScope scope(*this);
            if (stepwiseSource_ && !b.build) {
                b.build = stepwiseSource_(*this, b.name);
                progress = b.build ? 0.0f : -1.0f;
            } else if (b.build) {
                progress = b.build->Step(*this);
            } else {
                progress = sceneSource_(*this, *b.scene, b.name) ? 1.0f : -1.0f;
            }
            // Held inactive before the scope ends, so nothing of a partly built scene comes alive.
            for (SceneObject* root : b.scene->GetRootObjects()) {
                const bool seen = std::any_of(b.roots.begin(), b.roots.end(),
                                              [&](const auto& r) { return r.first.Get() == root; });
                if (seen) continue;
                // The flag the scene asked for is noted before the root is forced inactive, and is
                // put back when the build completes.
                b.roots.emplace_back(root, root->activeSelf());
                root->SetActive(false);
            }
        }
        activeScene_ = previousActive;
        AsyncOperation& op = *b.op;
        // False after success and after failure alike, so a failed scene loses its protection and
        // Compact may remove it once it is empty.
        b.scene->loading_ = progress >= 0.0f && progress < 1.0f;
        if (progress < 0.0f) {
            for (auto& [root, active] : b.roots)
                if (root) Destroy(root.Get());
            op.failed_ = true;
            op.done_ = true;
            listsDirty_ = true;
        } else if (progress >= 1.0f) {
            b.scene->loaded_ = true;
            // All roots are switched on before any creation handler runs, so a handler in the
            // first root already finds the others active.
            ConstructionScope scope(*this);
            for (auto& [root, active] : b.roots)
                if (root) root->SetActive(active);
            op.progress_ = 1.0f;
            op.done_ = true;
        } else {
            // Reported progress does not go backwards: a step returning 0.4 after 0.6 leaves it at
            // 0.6.
            op.progress_ = std::max(op.progress_, progress);
        }
        if (op.done_) {
            // The next build slides into this position, so the index advances only when nothing is
            // erased.
            builds_.erase(builds_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::shared_ptr<const AsyncOperation> World::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->isLoaded() || scene->isPersistent()) {
        op->failed_ = op->done_ = true;
        return op;
    }
    op->sceneHandle_ = scene->handle();
    UnloadScene(scene);
    // The scene already counts as unloaded, but the operation reports done only from
    // FinishSceneUnloads, which Tick calls after the flush that destroys the objects.
    unloads_.push_back(op);
    return op;
}

void World::FinishSceneUnloads() {
    for (auto& op : unloads_) {
        op->progress_ = 1.0f;
        op->done_ = true;
    }
    unloads_.clear();
}

void World::UnloadScene(Scene* scene) {
    UnloadSceneKeepingNoActive(scene);
    // Makes sure new root objects have a scene to go to after the last one is unloaded.
    if (!activeScene_) activeScene_ = CreateScene("Untitled");
}

void World::UnloadSceneKeepingNoActive(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_) return;
    for (SceneObject* root : scene->GetRootObjects())
        Destroy(root);
    // Lookups skip the scene's objects from here on, though they stay alive until the next flush.
    scene->loaded_ = false;
    if (activeScene_ == scene) {
        // The first other loaded scene takes over. With none left this stays null, and the caller
        // has to supply an active scene.
        activeScene_ = nullptr;
        for (Scene* s : loadedScenes()) {
            activeScene_ = s;
            break;
        }
    }
    listsDirty_ = true;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < world_->objects_.size(); ++i) {
        SceneObject* o = world_->objects_[i].get();
        if (o->IsAlive() && o->scene() == this && !o->transform()->parent()) out.push_back(o);
    }
    return out;
}

// --- the frame -----------------------------------------------------------------------------------

void World::AddSystem(IWorldSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(IWorldSystem* system) {
    std::erase(systems_, system);
}

void World::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnPhase(phase);
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Components enabled by a Start handler go into the emptied queue and start on the next
    // RunStarts, not in this one.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
        c->startQueued_ = false;
        // A component disabled before its first frame starts when it is next enabled.
        if (c->started_ || !c->enableNotified_ || !c->IsAlive()) continue;
        c->started_ = true;
        Lifecycle::Start(*c);
        newlyStarted_.push_back(c);
    }
    MergeNew();
}

void World::MergeNew() {
    if (newlyStarted_.empty()) return;
    std::stable_sort(newlyStarted_.begin(), newlyStarted_.end(), RunsBefore);
    auto merge = [](std::vector<Component*>& list, const std::vector<Component*>& added, uint8_t bit) {
        const size_t mid = list.size();
        for (Component* c : added)
            if (c->callbacks_ & bit) list.push_back(c);
        // Both halves are already sorted, so merging avoids a full sort: orders 1, 4 joined by 2,
        // 9 become 1, 2, 4, 9. RunList depends on this order.
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(),
                           RunsBefore);
    };
    merge(updateList_, newlyStarted_, internal::kUpdateBit);
    merge(physicsList_, newlyStarted_, internal::kPhysicsUpdateBit);
    merge(afterList_, newlyStarted_, internal::kAfterUpdateBit);
    newlyStarted_.clear();
}

void World::Tick(float unscaledDeltaTime) {
    CurrentScope current(*this);
    // A frame inside a frame would change the component lists under the outer frame's walk.
    SY_ASSERT(!inFrame_, "World::Tick called from inside a frame of the same World");
    if (quitting_) return;
    inFrame_ = true;
    TimeState& t = time_;
    ++t.frameCount;
    const float udt = std::max(0.0f, unscaledDeltaTime);
    t.unscaledDeltaTime = udt;
    t.unscaledTime += udt;
    // The cap applies before the time scale. With a maximum of 0.1 and a scale of 0.5, a stall of
    // 2 seconds advances scaled time by 0.05, while unscaled time takes the full 2.
    const float dt = std::min(udt, maximumDeltaTime) * t.timeScale;
    t.deltaTime = dt;
    t.time += dt;

    RunPhase(FramePhase::Input);
    // Runs before the walks below, so a component that starts now gets its physics steps and
    // updates in the same frame.
    RunStarts();

    // Physics: as many fixed steps as the scaled time has moved past the last one.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        const float frameDelta = t.deltaTime;
        t.inPhysicsStep = true;
        // Handlers see the fixed step as deltaTime during physics; the frame's own value is put
        // back afterwards for Update.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunList<&Lifecycle::PhysicsUpdate>(physicsList_);
        RunPhase(FramePhase::PhysicsStep);
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
    }

    RunList<&Lifecycle::Update>(updateList_);
    routines_.RunFrameWaits();
    RunPhase(FramePhase::Tweens);
    RunList<&Lifecycle::AfterUpdate>(afterList_);
    RunPhase(FramePhase::UiLayout);
    RunPhase(FramePhase::Render);
    routines_.RunEndOfFrame();
    // Objects destroyed during the frame last through layout, rendering and the end-of-frame
    // routines, and go here in one batch.
    FlushDestroyed();
    FinishSceneUnloads();
    // From here on LoadScene and Quit act at once instead of queueing, because no component list
    // is being walked any more.
    inFrame_ = false;

    // Work that must not run under a caller's feet happens here, between frames.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [name, mode] : loads)
        LoadSceneNow(name, mode);
    StepSceneBuilds();
    if (quitRequested_) QuitNow();
    RunPhase(FramePhase::FrameEnd);
}

void World::SetFocus(bool hasFocus) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (size_t j = 0; j < o.components_.size(); ++j)
            if (o.components_[j]->enableNotified_) Lifecycle::Focus(*o.components_[j], hasFocus);
    }
}

void World::Quit() {
    if (quitting_) return;
    if (inFrame_) {
        // Quitting destroys everything, which would pull the lists from under the running walk, so
        // Tick does it after the frame.
        quitRequested_ = true;
        return;
    }
    QuitNow();
}

void World::QuitNow() {
    // Moved out before the call, so the watcher runs at most once even if it calls Quit itself.
    if (std::function<void()> watcher = std::move(quitWatcher_)) {
        quitWatcher_ = nullptr;
        watcher();
    }
    // Later calls to Tick and Quit return early from now on.
    quitting_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (size_t j = 0; j < o.components_.size(); ++j)
            if (o.components_[j]->enableNotified_) Lifecycle::Quit(*o.components_[j]);
    }
    DestroyEverything();
}

void World::DestroyEverything() {
    const bool wasInFrame = inFrame_;
    inFrame_ = true;  // destroy handlers that destroy more are folded into this pass
    // Destroy handlers may create new objects, so one pass can leave some behind. The limit of 8
    // ends the loop even if handlers keep making more.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (o->IsAlive() && !o->transform()->parent()) roots.push_back(o.get());
        for (SceneObject* r : roots)
            Destroy(r);
        FlushDestroyed();
    }
    inFrame_ = wasInFrame;
}

}  // namespace engine
