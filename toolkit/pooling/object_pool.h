#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/scene_object.h"

namespace DrovaneTools::Pooling {

// Copies of one template, handed out and taken back instead of instantiated and destroyed. A copy
// waiting in the pool is inactive, parked under the pool's holder (lookups and the state digest do
// not see it). A copy taken again is as the template made it: active, at the pose asked for, its
// authored fields restored from an untouched prototype, its tweens killed, its routines stopped, the
// runtime listeners of its scene events removed, and its components' OnReuse run for the rest.
class ObjectPool {
public:
    // The holder is the parked, inactive object the waiting copies sit under.
    ObjectPool(const engine::ObjectTemplate& objectTemplate, engine::Transform& holder, int maxSize);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Makes copies until `count` are waiting, within the cap.
    void Warm(int count);
    // A copy at a world position and rotation under `parent` (the active scene's root when null).
    // Null only when the template cannot be instantiated.
    engine::SceneObject* Take(const engine::Vector3& position, const engine::Quaternion& rotation,
                              engine::Transform* parent = nullptr);
    // Takes back a copy handed out by this pool, as a drop-in for destroying it: what was added under
    // it since is destroyed. A copy made past the cap is destroyed. False when the object is not one
    // of this pool's (nothing is done); a copy already back is left alone.
    bool Return(engine::SceneObject& object);

    const engine::ObjectTemplate& objectTemplate() const { return *template_; }
    int maxSize() const { return maxSize_; }
    int copies() const;    // copies the pool owns, waiting or in use
    int available() const; // waiting
    int taken() const { return taken_; }
    int overflowCopies() const { return overflow_; }  // plain copies made past the cap
    // Scene objects created while serving Take (a grown pool, plain copies past the cap, whatever the
    // copies' creation handlers make), counted by the World.
    uint64_t objectsCreatedByTakes() const { return createdByTakes_; }

private:
    struct Copy {
        engine::Ref<engine::SceneObject> root;
        std::vector<engine::Ref<engine::SceneObject>> parts;  // its hierarchy as made, pre-order
        bool inUse = false;
        bool used = false;  // handed out before: restored from the prototype when taken again
    };
    Copy* MakeCopy();
    void Park(engine::SceneObject& root);
    void DropDeadCopies();

    engine::Ref<const engine::ObjectTemplate> template_;
    engine::Ref<engine::Transform> holder_;
    engine::Ref<engine::SceneObject> prototype_;
    std::vector<Copy> copies_;
    std::vector<engine::Ref<engine::SceneObject>> overflowCopies_;
    int maxSize_;
    int taken_ = 0;
    int overflow_ = 0;
    uint64_t createdByTakes_ = 0;
    bool warnedFull_ = false;
    bool rootActive_ = true;  // the template's own active flag
};

}  // namespace DrovaneTools::Pooling
