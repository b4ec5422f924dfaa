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
//
// An event that carries values (SceneEventWith<bool>: a toggle's state, a reward's result) passes them
// to every listener written without "args" whose method takes exactly those parameters; listeners
// with "args" get their fixed arguments as usual.
class SceneEvent {
public:
    SceneEvent() = default;
    explicit SceneEvent(std::vector<const ValueType*> dynamicParameters)
        : dynamicParameters_(std::move(dynamicParameters)) {}
    virtual ~SceneEvent() = default;
    SceneEvent(const SceneEvent&) = default;
    SceneEvent& operator=(const SceneEvent&) = default;
    SceneEvent(SceneEvent&&) = default;
    SceneEvent& operator=(SceneEvent&&) = default;

    struct PersistentListener {
        Ref<SceneObject> object;   // set for the object's own SetActive
        Ref<Component> component;  // otherwise the component whose method is called
        const MethodInfo* method = nullptr;
        std::string methodName;
        std::shared_ptr<const Json> args;  // a JSON array; null when there are none
        bool dynamic = false;              // receives the values the event is invoked with
    };

    void AddListener(Delegate<> listener) { runtime_.Add(std::move(listener)); }
    bool RemoveListener(const Delegate<>& listener) { return runtime_.Remove(listener); }
    // Runtime listeners only, as authored wiring stays.
    virtual void RemoveAllListeners() { runtime_.Clear(); }

    // Wires a reflected method of a component from code; false when its type has no such method or
    // the arguments do not fit it. Without arguments, a method taking the event's values gets them.
    bool AddPersistentListener(Component& target, std::string_view method);
    bool AddPersistentListener(Component& target, std::string_view method, const Json& args);
    size_t GetPersistentEventCount() const { return persistent_.size(); }
    const std::vector<PersistentListener>& persistentListeners() const { return persistent_; }
    size_t RuntimeListenerCount() const { return runtime_.Count(); }

    void Invoke();
    const std::vector<const ValueType*>& dynamicParameters() const { return dynamicParameters_; }

protected:
    // Persistent listeners only; `values` points at one value per dynamicParameters() entry.
    void InvokePersistent(const void* const* values);

private:
    friend class SceneEventCodec;
    std::vector<const ValueType*> dynamicParameters_;
    std::vector<PersistentListener> persistent_;
    Event<> runtime_;
};

// A scene-wired event carrying values to its listeners, persistent and runtime alike.
template <class... Args>
class SceneEventWith : public SceneEvent {
public:
    SceneEventWith() : SceneEvent({&ValueTypeOf<Args>()...}) {}

    void AddListener(Delegate<Args...> listener) { runtimeWith_.Add(std::move(listener)); }
    bool RemoveListener(const Delegate<Args...>& listener) { return runtimeWith_.Remove(listener); }
    void RemoveAllListeners() override {
        SceneEvent::RemoveAllListeners();
        runtimeWith_.Clear();
    }
    size_t RuntimeListenerCount() const { return runtimeWith_.Count(); }

    void Invoke(Args... args) {
        const void* const values[] = {static_cast<const void*>(&args)...};
        InvokePersistent(values);
        runtimeWith_.Invoke(args...);
    }

private:
    Event<Args...> runtimeWith_;
};

namespace internal {
const ValueType& SceneEventValueType();
template <>
struct ValueTraits<SceneEvent> {
    static const ValueType& Get() { return SceneEventValueType(); }
};

// Events derived from SceneEvent are read, written and copied as their SceneEvent part.
class DerivedSceneEventValueType final : public ValueType {
public:
    using Upcast = SceneEvent* (*)(void*);
    explicit DerivedSceneEventValueType(Upcast upcast) : upcast_(upcast) {}
    FieldKind kind() const override { return FieldKind::SceneEvent; }
    std::string name() const override { return "SceneEvent"; }
    void Read(const Json& in, void* value, ReadContext& ctx) const override {
        SceneEventValueType().Read(in, upcast_(value), ctx);
    }
    void Write(const void* value, Json& out, const WriteContext& ctx) const override {
        SceneEventValueType().Write(upcast_(const_cast<void*>(value)), out, ctx);
    }
    void Copy(const void* from, void* to, const CloneMap& map) const override {
        SceneEventValueType().Copy(upcast_(const_cast<void*>(from)), upcast_(to), map);
    }

private:
    Upcast upcast_;
};

template <class V>
struct ValueTraits<V, std::enable_if_t<std::is_base_of_v<SceneEvent, V> && !std::is_same_v<V, SceneEvent>>> {
    static const ValueType& Get() {
        static const DerivedSceneEventValueType type(
            [](void* value) -> SceneEvent* { return static_cast<V*>(value); });
        return type;
    }
};
}  // namespace internal

}  // namespace engine
