#pragma once

#include <string>
#include <string_view>

namespace engine {

namespace internal {
std::string DotTypeName(std::string_view prettyFunction);
}

// A type's full name as tools and host objects print it: namespaces joined with dots
// ("DrovaneTools.MenuManager"). Specialise TypeNameOf for nested classes ("Outer+Inner").
template <class T>
struct TypeNameOf {
    static std::string Get() { return internal::DotTypeName(__PRETTY_FUNCTION__); }
};

template <class T>
const std::string& TypeName() {
    static const std::string name = TypeNameOf<T>::Get();
    return name;
}

}  // namespace engine

#define SY_NESTED_TYPE_NAME(Type, Name)             \
    template <>                                     \
    struct engine::TypeNameOf<Type> {               \
        static std::string Get() { return (Name); } \
    }
