#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class World;

namespace internal {
class Lifecycle;
struct ComponentCallbacks;
struct TriggerCalls;  // engine/physics delivers trigger contacts
enum CallbackBits : uint8_t { kUpdateBit = 1, kPhysicsUpdateBit = 2, kAfterUpdateBit = 4 };
}  // namespace internal

// Base of every behaviour attached to a SceneObject. The engine calls the handlers below; see
// docs/engine.md for their order within a frame.
class Component : public Object {
public:
    // Lower runs earlier, within each handler kind. Subclasses shadow this constant.
    static constexpr int kExecutionOrder = 0;

    SceneObject* sceneObject() const { return object_; }
    Transform* transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs the routine up to its first wait at once; it then lives until it ends, is stopped, or
    // this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    int ExecutionOrder() const { return order_; }

    // A component's name is its object's name.
    const std::string& GetName() const override;
    void SetName(std::string name) override;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void PhysicsUpdate() {}
    virtual void AfterUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}
    // A pool hands this component's object out again: its authored fields are back to the
    // template's; runtime state that the fields do not cover is reset here. Runs only on components
    // whose creation handler has run, while the object is still inactive.
    virtual void OnReuse() {}

private:
    friend class SceneObject;
    friend class World;
    friend class internal::Lifecycle;
    friend struct internal::ComponentCallbacks;
    friend struct internal::TriggerCalls;

    SceneObject* object_ = nullptr;
    int order_ = 0;
    uint8_t callbacks_ = 0xFF;  // which per-frame handlers the concrete type overrides
    bool enabled_ = true;
    bool created_ = false;         // OnCreate has run
    bool enableNotified_ = false;  // OnEnable ran last (and OnDisable has not since)
    bool started_ = false;
    bool startQueued_ = false;
};

namespace internal {
// Finds out at compile time which per-frame handlers a component type overrides, so that the frame
// loop only visits those. An override the trait cannot name (private) counts as overriding.
struct ComponentCallbacks {
    template <class T>
    static constexpr uint8_t For() {
        uint8_t bits = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            bits |= kUpdateBit;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::PhysicsUpdate), void (Component::*)()>;
                      })
            bits |= kPhysicsUpdateBit;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::AfterUpdate), void (Component::*)()>;
                      })
            bits |= kAfterUpdateBit;
        return bits;
    }
    static void Set(Component& c, uint8_t bits, int order) {
        c.callbacks_ = bits;
        c.order_ = order;
    }
};
}  // namespace internal

}  // namespace engine
