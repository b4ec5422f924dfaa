#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/resources.h"
#include "engine/scene/type_name.h"

namespace DrovaneTools {

// The resource file name a SingletonAsset type is loaded from. A type states it as
//   static constexpr SingletonAssetAttribute kSingletonAssetAttribute{"BuildHelpersSetting"};
// and subclasses inherit it.
struct SingletonAssetAttribute {
    const char* Filename;
};

template <class T = void>
class SingletonAsset;

template <>
class SingletonAsset<void> : public engine::Asset {
public:
    virtual void Initialize() = 0;

    struct Registration {
        std::string typeName;
        const char* filename;  // null when the type carries no attribute
    };
    static std::vector<Registration>& Registry();

    // Once, before the first scene: loads each registered type's file from the resources and
    // initialises it. A missing file leaves that type's Instance null, silently.
    static void LoadAll();
};

// A data asset with one instance, loaded at start-up. Register the concrete type in its .cpp:
//   SY_REGISTER_SINGLETON_ASSET(BuildSetting);
template <class T>
class SingletonAsset : public SingletonAsset<void> {
public:
    static T* Instance() { return instance.Get(); }
    void Initialize() override { instance = static_cast<T*>(this); }

protected:
    static inline engine::Ref<T> instance;
};

namespace internal {
template <class T>
bool RegisterSingletonAsset() {
    const char* filename = nullptr;
    if constexpr (requires { T::kSingletonAssetAttribute; }) filename = T::kSingletonAssetAttribute.Filename;
    SingletonAsset<>::Registry().push_back({engine::TypeName<T>(), filename});
    return true;
}
}  // namespace internal

}  // namespace DrovaneTools

#define SY_REGISTER_SINGLETON_ASSET(Type) SY_REGISTER_SINGLETON_ASSET_AT(Type, __LINE__)
#define SY_REGISTER_SINGLETON_ASSET_AT(Type, line) SY_REGISTER_SINGLETON_ASSET_AT2(Type, line)
#define SY_REGISTER_SINGLETON_ASSET_AT2(Type, line)                           \
    [[maybe_unused]] static const bool sy_singleton_asset_registered_##line = \
        ::DrovaneTools::internal::RegisterSingletonAsset<Type>()
