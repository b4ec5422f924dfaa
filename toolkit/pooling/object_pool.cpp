#include "toolkit/pooling/object_pool.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace DrovaneTools::Pooling {

namespace {

void PreOrder(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& visit) {
    visit(object);
    const auto children = object.transform()->children();
    for (engine::Transform* child : children)
        PreOrder(*child->sceneObject(), visit);
}

// Tweens bound to the copy would go on moving it while it waits, or finish on it once it is reused.
void KillTweens(engine::SceneObject& root) {
    PreOrder(root, [](engine::SceneObject& o) {
        engine::Tweens::Kill(&o);
        for (const auto& c : o.components())
            engine::Tweens::Kill(c.get());
    });
}

}  // namespace

ObjectPool::ObjectPool(const engine::ObjectTemplate& objectTemplate, engine::Transform& holder, int maxSize)
    : template_(&objectTemplate), holder_(&holder), maxSize_(std::max(maxSize, 0)) {
    // Never created (it stays under the inactive holder): the template's authored state, kept for
    // restoring copies that come back.
    prototype_ = objectTemplate.Instantiate(&holder);
    if (prototype_) {
        rootActive_ = prototype_->activeSelf();
        prototype_->SetActive(false);
        holder.sceneObject()->world().Park(*prototype_);
    }
}

int ObjectPool::copies() const {
    return static_cast<int>(std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.root; }));
}

int ObjectPool::available() const {
    return static_cast<int>(
        std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.root && !c.inUse; }));
}

void ObjectPool::DropDeadCopies() {
    // A copy destroyed by someone else (its parent went with a scene) is gone from the pool.
    std::erase_if(copies_, [](const Copy& c) { return !c.root; });
    std::erase_if(overflowCopies_, [](const auto& r) { return !r; });
}

ObjectPool::Copy* ObjectPool::MakeCopy() {
    if (!template_ || !holder_ || !prototype_) return nullptr;
    engine::SceneObject* root = template_->Instantiate(holder_.Get());
    if (!root) return nullptr;
    Copy copy;
    copy.root = root;
    PreOrder(*root, [&](engine::SceneObject& o) { copy.parts.emplace_back(&o); });
    // Inactive of its own, so that it wakes up only once it stands where it was asked for.
    root->SetActive(false);
    root->world().Park(*root);
    copies_.push_back(std::move(copy));
    return &copies_.back();
}

void ObjectPool::Warm(int count) {
    DropDeadCopies();
    while (available() < count && copies() < maxSize_)
        if (!MakeCopy()) return;
}

engine::SceneObject* ObjectPool::Take(const engine::Vector3& position, const engine::Quaternion& rotation,
                                      engine::Transform* parent) {
    if (!template_) return nullptr;
    engine::World& world = engine::World::Current();
    const uint64_t before = world.objectsCreated();
    ++taken_;
    DropDeadCopies();
    Copy* copy = nullptr;
    for (Copy& c : copies_)
        if (!c.inUse) {
            copy = &c;
            break;
        }
    // A copy whose parts were taken apart while in use cannot be restored: it is replaced.
    if (copy && copy->used && !engine::RestoreFromPrototype(*copy->root, *prototype_)) {
        world.Destroy(copy->root.Get());
        copy->root = nullptr;
        DropDeadCopies();
        copy = nullptr;
    }
    if (!copy && copies() < maxSize_) copy = MakeCopy();
    if (!copy) {
        if (!warnedFull_) {
            warnedFull_ = true;
            engine::Log::Warning("Pool of " + template_->GetName() + " is full at " + std::to_string(maxSize_) +
                                 " copies: extra copies are made and destroyed when they come back");
        }
        ++overflow_;
        engine::SceneObject* plain = template_->Instantiate(position, rotation, parent);
        if (plain) overflowCopies_.emplace_back(plain);
        createdByTakes_ += world.objectsCreated() - before;
        return plain;
    }
    engine::SceneObject* root = copy->root.Get();
    copy->inUse = true;
    copy->used = true;
    {
        // Creation handlers (a warm copy's first time) run in execution order, as when instantiated.
        engine::World::ConstructionScope scope(world);
        root->transform()->SetParent(parent, false);
        root->transform()->SetPositionAndRotation(position, rotation);
        world.Unpark(*root);
        root->SetActive(rootActive_);
    }
    createdByTakes_ += world.objectsCreated() - before;
    return root;
}

void ObjectPool::Park(engine::SceneObject& root) {
    root.SetActive(false);  // disable handlers run; routines stop
    root.transform()->SetParent(holder_.Get(), false);
    root.world().Park(root);
}

bool ObjectPool::Return(engine::SceneObject& object) {
    auto plain = std::find_if(overflowCopies_.begin(), overflowCopies_.end(),
                              [&](const auto& r) { return r.Get() == &object; });
    if (plain != overflowCopies_.end()) {
        overflowCopies_.erase(plain);
        object.world().Destroy(&object);
        return true;
    }
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.root.Get() == &object; });
    if (it == copies_.end()) return false;
    if (!it->inUse || object.IsDestroyPending()) return true;
    it->inUse = false;
    KillTweens(object);
    // What was put under the copy goes, as it would have gone with the copy destroyed.
    engine::World& world = object.world();
    PreOrder(object, [&](engine::SceneObject& o) {
        for (engine::Transform* child : o.transform()->children()) {
            engine::SceneObject* part = child->sceneObject();
            const bool own = std::any_of(it->parts.begin(), it->parts.end(),
                                         [&](const auto& p) { return p.Get() == part; });
            if (!own) world.Destroy(part);
        }
    });
    if (holder_)
        Park(object);
    else
        world.Destroy(&object);
    return true;
}

}  // namespace DrovaneTools::Pooling
