/*
 * Hands out copies of templates from one pool per template and keeps count of what the requests
 * cost. Take gets its pool through PoolFor and MakePool, which builds it on first use, and
 * instantiates the template directly when there is no pool. Return offers the object to the pools
 * in turn and destroys it if none accepts it. The figures sit in per-World storage outside the
 * pooler, so they outlast it.
 */
#include "toolkit/pooling/pooler.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_local.h"

namespace DrovaneTools::Pooling {

namespace {

bool poolingOn = true;
engine::WorldLocal<std::vector<Pooler::Figures>> runFigures;

Pooler::Figures& FiguresOf(const engine::ObjectTemplate& objectTemplate) {
    // Entries are matched by template name, so two templates with the same name share one. The
    // returned reference points into the vector and may dangle once a later call adds an entry.
    std::vector<Pooler::Figures>& all = runFigures;
    for (Pooler::Figures& f : all)
        if (f.objectTemplate == objectTemplate.GetName()) return f;
    all.push_back({objectTemplate.GetName()});
    return all.back();
}
const int kDefaultMaxSize = PoolSettings{}.maxSize;

}  // namespace

void Pooler::SetEnabled(bool enabled) {
    poolingOn = enabled;
}

bool Pooler::Enabled() {
    return poolingOn;
}

void Pooler::OnCreate() {
    Singleton<Pooler>::OnCreate();
    // A pooler that is not the singleton instance stops here, so a duplicate warms no copies.
    if (Instance() != this || !poolingOn) return;
    for (const PoolSettings& settings : pools)
        if (settings.objectTemplate)
            if (ObjectPool* pool = MakePool(*settings.objectTemplate, settings.maxSize))
                pool->Warm(settings.warmCount);
}

ObjectPool* Pooler::MakePool(const engine::ObjectTemplate& objectTemplate, int maxSize) {
    // Pools are matched by template address, and an existing pool keeps its cap: maxSize matters
    // only when the pool is made.
    for (const auto& pool : pools_)
        if (&pool->objectTemplate() == &objectTemplate) return pool.get();
    if (!holder_) {
        holder_ = world().CreateObject("Pools", transform());
        holder_->SetActive(false);
        world().Park(*holder_);
    }
    engine::SceneObject* shelf = world().CreateObject(objectTemplate.GetName(), holder_->transform());
    world().Park(*shelf);
    pools_.push_back(std::make_unique<ObjectPool>(objectTemplate, *shelf->transform(), maxSize));
    return pools_.back().get();
}

ObjectPool* Pooler::PoolFor(const engine::ObjectTemplate& objectTemplate) {
    if (!poolingOn) return nullptr;
    int maxSize = kDefaultMaxSize;
    for (const PoolSettings& settings : pools)
        if (settings.objectTemplate.Get() == &objectTemplate) maxSize = settings.maxSize;
    return MakePool(objectTemplate, maxSize);
}

engine::SceneObject* Pooler::Take(const engine::ObjectTemplate& objectTemplate, const engine::Vector3& position,
                                  const engine::Quaternion& rotation, engine::Transform* parent) {
    engine::World& world = engine::World::Current();
    // Read before Instance() so that a pooler, holder or shelf made on the way counts towards this
    // Take.
    const uint64_t before = world.objectsCreated();
    Pooler* pooler = Instance();
    ObjectPool* pool = pooler ? pooler->PoolFor(objectTemplate) : nullptr;
    engine::SceneObject* object =
        pool ? pool->Take(position, rotation, parent) : objectTemplate.Instantiate(position, rotation, parent);
    Figures& figures = FiguresOf(objectTemplate);
    ++figures.taken;
    figures.objectsCreated += world.objectsCreated() - before;
    figures.copies = pool ? pool->copies() : 0;
    return object;
}

const std::vector<Pooler::Figures>& Pooler::RunFigures() {
    return runFigures;
}

void Pooler::Return(engine::SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    if (Pooler* pooler = Instance())
        for (const auto& pool : pooler->pools_)
            if (pool->Return(*object)) return;
    object->world().Destroy(object);
}

SY_REGISTER_TYPE(Pooler);

}  // namespace DrovaneTools::Pooling
