#pragma once

namespace DrovaneTools {

enum class KeepAcrossScenesMode { Enable = 0, Disable = 1 };
enum class MultipleInstanceMode { Replace = 0, Ignore = 1 };
enum class AutoCreateMode { Enable = 0, Disable = 1 };
enum class DestroyMode { Component = 0, WholeObject = 1 };

// The policy of a Singleton<T> type. A type states it as
//   static constexpr SingletonAttribute kSingletonAttribute{...};
// and subclasses inherit it; a type without one gets Default().
class SingletonAttribute {
public:
    constexpr SingletonAttribute(KeepAcrossScenesMode keepAcrossScenes, MultipleInstanceMode multipleInstance,
                                 AutoCreateMode autoCreate, DestroyMode destroy)
        : keepAcrossScenes_(keepAcrossScenes),
          multipleInstance_(multipleInstance),
          autoCreate_(autoCreate),
          destroy_(destroy) {}

    constexpr KeepAcrossScenesMode KeepAcrossScenes() const { return keepAcrossScenes_; }
    constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance_; }
    constexpr AutoCreateMode AutoCreate() const { return autoCreate_; }
    constexpr DestroyMode Destroy() const { return destroy_; }

    // Duplicates are ignored by default, not replaced (Replace is the zero value).
    static constexpr SingletonAttribute Default() {
        return {KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore, AutoCreateMode::Enable,
                DestroyMode::Component};
    }

private:
    KeepAcrossScenesMode keepAcrossScenes_;
    MultipleInstanceMode multipleInstance_;
    AutoCreateMode autoCreate_;
    DestroyMode destroy_;
};

template <class T>
constexpr SingletonAttribute SingletonAttributeOf() {
    if constexpr (requires { T::kSingletonAttribute; })
        return T::kSingletonAttribute;
    else
        return SingletonAttribute::Default();
}

}  // namespace DrovaneTools
