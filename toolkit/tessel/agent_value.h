#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Component;
}

namespace DrovaneTools::Tessel {

// An enumeration value by number, with the type that names its values.
struct EnumValue {
    int64_t value = 0;
    const engine::ValueType* type = nullptr;
    bool operator==(const EnumValue& other) const { return value == other.value && type == other.type; }
};

// What an agent edits or holds: the value types the inspector has controls for. Empty: none.
using AgentValue =
    std::variant<std::monostate, bool, int, float, std::string, engine::Vector2, engine::Vector3, EnumValue>;

// Reading, writing and showing marked members' values through their reflection tables.
class AgentValues {
public:
    // The field's value; empty when the field's type has no control.
    static AgentValue Read(const engine::Component& component, const engine::FieldInfo& field);
    // False (nothing written) when the value's type is not the field's.
    static bool Write(engine::Component& component, const engine::FieldInfo& field, const AgentValue& value);
    // The zero value of a type that has a control: false, 0, 0.0, "string", zero vectors, the first
    // enumeration value. Empty for other types.
    static AgentValue Default(const engine::ValueType& type);
    // As a method argument; null for an empty value.
    static engine::Json ToJson(const AgentValue& value);
    static std::string ToText(const AgentValue& value);
    static bool IsEmpty(const AgentValue& value) { return std::holds_alternative<std::monostate>(value); }
    // The value type of a reflected type, as the control table sees it.
    static bool IsSupported(const engine::ValueType& type);
};

}  // namespace DrovaneTools::Tessel
