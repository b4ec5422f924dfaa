#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; outlives the object so that stale handles read null.
struct Lifetime {
    bool alive = true;
    bool destroyPending = false;  // Destroy was asked for; the object stays present until the frame ends
    // Systems that skip per-frame liveness checks count themselves here, and learn of a death from
    // watchedDeaths changing instead.
    uint32_t watchers = 0;
    static inline uint64_t watchedDeaths = 0;

    void Die() {
        if (alive && watchers > 0) ++watchedDeaths;
        alive = false;
    }
};

// Base of everything a Ref can point at: scene objects, components and data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Names live with the kinds that have their own (objects, assets); a component answers with its
    // object's name. Keeping the base small keeps per-frame data of components together.
    virtual const std::string& GetName() const = 0;
    virtual void SetName(std::string name) = 0;
    uint64_t GetInstanceId() const { return instanceId_; }

    bool IsAlive() const { return lifetime_->alive; }
    bool IsDestroyPending() const { return lifetime_->destroyPending; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime_; }

protected:
    // Called by the owner when the object dies for good; every Ref to it reads null afterwards.
    void MarkDead() { lifetime_->Die(); }
    void MarkDestroyPending() { lifetime_->destroyPending = true; }

private:
    uint64_t instanceId_;
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine
