#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/pooling/object_pool.h"
#include "toolkit/pooling/pool_settings.h"

namespace DrovaneTools::Pooling {

// The scene's object pools, one per template: the authored ones are warmed when the pooler is
// created, any other template gets a pool (unwarmed, default cap) the first time it is asked for.
// Take and Return are drop-ins for instantiating a template and destroying the copy: with no pooler
// in the scene one is made, and with pooling switched off they do exactly that.
class Pooler : public Singleton<Pooler> {
public:
    // The pools die with their scene: the copies they hold point into it.
    static constexpr SingletonAttribute kSingletonAttribute{KeepAcrossScenesMode::Disable,
                                                            MultipleInstanceMode::Ignore,
                                                            AutoCreateMode::Enable, DestroyMode::Component};

    std::vector<PoolSettings> pools;

    static engine::SceneObject* Take(const engine::ObjectTemplate& objectTemplate, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
    template <class T>
    static T* Take(const engine::ObjectTemplate& objectTemplate, const engine::Vector3& position,
                   const engine::Quaternion& rotation, engine::Transform* parent = nullptr) {
        engine::SceneObject* object = Take(objectTemplate, position, rotation, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Back to its pool; an object no pool made is destroyed.
    static void Return(engine::SceneObject* object);

    // Process-wide; off, Take instantiates and Return destroys (to measure what pooling saves).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // The template's pool, made when missing. Null when pooling is off.
    ObjectPool* PoolFor(const engine::ObjectTemplate& objectTemplate);
    const std::vector<std::unique_ptr<ObjectPool>>& Pools() const { return pools_; }
    // What Take served in this World, per template, pooled or not; kept when the pooler is gone.
    struct Figures {
        std::string objectTemplate;
        int taken = 0;
        uint64_t objectsCreated = 0;  // scene objects made while serving Take (0 from a warm pool)
        int copies = 0;               // copies the pool owned after the last Take (0 unpooled)
    };
    static const std::vector<Figures>& RunFigures();

    static void Reflect(engine::TypeBuilder<Pooler>& t) { t.Field("pools", &Pooler::pools); }

protected:
    void OnCreate() override;

private:
    ObjectPool* MakePool(const engine::ObjectTemplate& objectTemplate, int maxSize);

    engine::Ref<engine::SceneObject> holder_;  // parked and inactive: the waiting copies sit under it
    std::vector<std::unique_ptr<ObjectPool>> pools_;
};

}  // namespace DrovaneTools::Pooling
