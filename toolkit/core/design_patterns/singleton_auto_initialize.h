#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/world.h"

namespace DrovaneTools {

template <class T = void>
class SingletonAutoInitialize;

// The common base: carries the start-up step that creates every registered concrete subclass.
template <>
class SingletonAutoInitialize<void> : public engine::Component {
public:
    static constexpr int kExecutionOrder = -1100;

    struct Registration {
        std::string typeName;
        std::function<void(engine::SceneObject&)> addComponent;
    };
    static std::vector<Registration>& Registry();

    // Once, before the first scene: one object per registered type, named after it, kept across
    // scene loads.
    static void CreateAll(engine::World& world);
};

// A component created automatically at start-up. Register the concrete type once, in its .cpp:
//   SY_REGISTER_AUTO_INITIALIZE(AnalyticsTime);
template <class T>
class SingletonAutoInitialize : public SingletonAutoInitialize<void> {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    static T* instance() { return _instance.Get(); }
    void OnCreate() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::Ref<T> _instance;
};

namespace internal {
template <class T>
bool RegisterAutoInitialize() {
    SingletonAutoInitialize<>::Registry().push_back(
        {engine::TypeName<T>(), [](engine::SceneObject& host) { host.AddComponent<T>(); }});
    return true;
}
}  // namespace internal

}  // namespace DrovaneTools

#define SY_REGISTER_AUTO_INITIALIZE(Type) SY_REGISTER_AUTO_INITIALIZE_AT(Type, __LINE__)
#define SY_REGISTER_AUTO_INITIALIZE_AT(Type, line) SY_REGISTER_AUTO_INITIALIZE_AT2(Type, line)
#define SY_REGISTER_AUTO_INITIALIZE_AT2(Type, line)                           \
    [[maybe_unused]] static const bool sy_auto_initialize_registered_##line = \
        ::DrovaneTools::internal::RegisterAutoInitialize<Type>()
