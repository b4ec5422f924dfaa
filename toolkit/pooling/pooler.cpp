#include "toolkit/pooling/pooler.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace DrovaneTools::Pooling {

namespace {

bool poolingOn = true;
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
    if (Instance() != this || !poolingOn) return;
    for (const PoolSettings& settings : pools)
        if (settings.objectTemplate)
            if (ObjectPool* pool = MakePool(*settings.objectTemplate, settings.maxSize))
                pool->Warm(settings.warmCount);
}

ObjectPool* Pooler::MakePool(const engine::ObjectTemplate& objectTemplate, int maxSize) {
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
    Pooler* pooler = Instance();
    if (ObjectPool* pool = pooler ? pooler->PoolFor(objectTemplate) : nullptr)
        return pool->Take(position, rotation, parent);
    engine::World& world = engine::World::Current();
    const uint64_t before = world.objectsCreated();
    engine::SceneObject* object = objectTemplate.Instantiate(position, rotation, parent);
    if (pooler) {
        auto& list = pooler->unpooled_;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const Unpooled& u) { return u.objectTemplate == &objectTemplate; });
        if (it == list.end()) it = list.insert(list.end(), {&objectTemplate, 0, 0});
        ++it->taken;
        it->objectsCreated += world.objectsCreated() - before;
    }
    return object;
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
