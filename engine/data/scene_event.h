#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/data/reflection.h"

namespace engine {

// An event wired in scene data: persistent listeners (a target object and the name of a reflected
// method, with fixed arguments) plus listeners added at run time. Invoke calls the persistent ones
// first, in authored order, then the runtime ones in subscription order. A destroyed target is skipped.
//
// In JSON: [{"target": "Storage/Pad", "method": "Open"}, {"target": "Hint", "method": "SetActive",
// "args": [false]}]; "component": "TypeName" picks the component when several have the method.
class SceneEvent {
public:
    struct PersistentListener {
        Ref<SceneObject> object;   // set for the object's own SetActive
        Ref<Component> component;  // otherwise the component whose method is called
        const MethodInfo* method = nullptr;
        std::string methodName;
        std::shared_ptr<const Json> args;  // a JSON array; null when there are none
    };

    void AddListener(Delegate<> listener) { runtime_.Add(std::move(listener)); }
    bool RemoveListener(const Delegate<>& listener) { return runtime_.Remove(listener); }
    void RemoveAllListeners() { runtime_.Clear(); }  // runtime listeners only, as authored wiring stays

    // Wires a reflected method of a component from code; false when its type has no such method or
    // the arguments do not fit it.
    bool AddPersistentListener(Component& target, std::string_view method);
    bool AddPersistentListener(Component& target, std::string_view method, const Json& args);
    size_t GetPersistentEventCount() const { return persistent_.size(); }
    const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
    size_t RuntimeListenerCount() const { return runtime_.Count(); }

    void Invoke();

private:
    friend class SceneEventCodec;
    std::vector<PersistentListener> persistent_;
    Event<> runtime_;
};

namespace internal {
const ValueType& SceneEventValueType();
template <>
struct ValueTraits<SceneEvent> {
    static const ValueType& Get() { return SceneEventValueType(); }
};
}  // namespace internal

}  // namespace engine
