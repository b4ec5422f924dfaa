/*
 * Moves values between component fields and the AgentValue variant, and turns that variant into
 * JSON or display text. Read and Write find the field's memory through the type registry. Bools,
 * integers, strings and enumerations then pass through JSON and the field's own reflected type,
 * while vectors, and floats on writing, are copied directly. An empty variant stands for no value
 * throughout, and failures come back as empty or false rather than as exceptions raised here.
 */
#include "toolkit/tessel/agent_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/data/reflection_json.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Tessel {
namespace {

// Casts the component to the instance pointer its registered type expects, then applies the
// field's offset to that. Null when the type is not registered or the cast fails. The const_cast
// lets Read and Write share this lookup; Read only looks at the memory.
void* Address(const engine::Component& component, const engine::FieldInfo& field) {
    const engine::TypeInfo* type = engine::TypeRegistry::FindFor(component);
    if (!type) return nullptr;
    void* instance = type->Cast(const_cast<engine::Component&>(component));
    return instance ? field.Address(instance) : nullptr;
}

std::string Number(float v) {
    // The shortest plain decimal that reads back as the same float ("10", "0.5"); exponents only
    // for very large or small numbers.
    char buffer[64];
    // Tries 0 to 9 decimals and stops at the first text that parses back equal: 0.5 fails as \"0\"
    // and succeeds as \"0.5\". A tiny value such as 1e-10 prints as zero in all ten tries and
    // falls through to the exponent form.
    if (std::isfinite(v) && std::fabs(v) < 1e7f) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
            if (std::strtof(buffer, nullptr) == v) return buffer;
        }
    }
    // Nine significant digits are enough to tell any two floats apart. NaN and infinities also end
    // up here.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

}  // namespace

// Read checks this list first, so a kind added here also needs its own case in Read, Write and
// Default; otherwise it falls to their default branches.
bool AgentValues::IsSupported(const engine::ValueType& type) {
    switch (type.kind()) {
        case engine::FieldKind::Bool:
        case engine::FieldKind::Int:
        case engine::FieldKind::Float:
        case engine::FieldKind::String:
        case engine::FieldKind::Enum:
        case engine::FieldKind::Vector2:
        case engine::FieldKind::Vector3:
            return true;
        default:
            return false;
    }
}

AgentValue AgentValues::Read(const engine::Component& component, const engine::FieldInfo& field) {
    if (!field.type || !IsSupported(*field.type)) return {};
    void* address = Address(component, field);
    if (!address) return {};
    engine::Json json;
    engine::WriteContext ctx;
    // The field's type does the reading, so an integer or enumeration narrower than int64_t is
    // read at its real width before it is widened.
    field.type->Write(address, json, ctx);
    switch (field.type->kind()) {
        case engine::FieldKind::Bool:
            return json.get<bool>();
        case engine::FieldKind::Int:
            return static_cast<int>(json.get<int64_t>());
        case engine::FieldKind::Float:
            // A float that did not come out as a JSON number is reported as NaN rather than making
            // get throw.
            return json.is_number() ? json.get<float>() : NAN;
        case engine::FieldKind::String:
            return json.get<std::string>();
        case engine::FieldKind::Enum:
            return EnumValue{json.get<int64_t>(), field.type};
        case engine::FieldKind::Vector2: {
            const auto* v = static_cast<const engine::Vector2*>(address);
            return *v;
        }
        case engine::FieldKind::Vector3: {
            const auto* v = static_cast<const engine::Vector3*>(address);
            return *v;
        }
        default:
            return {};
    }
}

// The variant must hold exactly the alternative that matches the field's kind: an int offered to a
// float field is refused, not converted. The type check in each case comes before anything is
// stored.
bool AgentValues::Write(engine::Component& component, const engine::FieldInfo& field,
                        const AgentValue& value) {
    if (!field.type) return false;
    void* address = Address(component, field);
    if (!address) return false;
    engine::Json json;
    switch (field.type->kind()) {
        case engine::FieldKind::Bool:
            if (!std::holds_alternative<bool>(value)) return false;
            json = std::get<bool>(value);
            break;
        case engine::FieldKind::Int:
            if (!std::holds_alternative<int>(value)) return false;
            json = std::get<int>(value);
            break;
        case engine::FieldKind::Float:
            if (!std::holds_alternative<float>(value)) return false;
            *static_cast<float*>(address) = std::get<float>(value);  // NaN and infinities have no JSON form
            return true;
        case engine::FieldKind::String:
            if (!std::holds_alternative<std::string>(value)) return false;
            json = std::get<std::string>(value);
            break;
        case engine::FieldKind::Enum:
            if (!std::holds_alternative<EnumValue>(value)) return false;
            // Only the number goes into the JSON; the field's own type stores it.
            json = std::get<EnumValue>(value).value;
            break;
        case engine::FieldKind::Vector2:
            if (!std::holds_alternative<engine::Vector2>(value)) return false;
            *static_cast<engine::Vector2*>(address) = std::get<engine::Vector2>(value);
            return true;
        case engine::FieldKind::Vector3:
            if (!std::holds_alternative<engine::Vector3>(value)) return false;
            *static_cast<engine::Vector3*>(address) = std::get<engine::Vector3>(value);
            return true;
        default:
            return false;
    }
    // Through the field's own type, so narrow integers and enums are stored at their width.
    engine::ReadContext ctx("inspector");
    field.type->Read(json, address, ctx);
    // False here means that the field's type reported a problem while reading the JSON.
    return ctx.ok();
}

AgentValue AgentValues::Default(const engine::ValueType& type) {
    switch (type.kind()) {
        case engine::FieldKind::Bool:
            return false;
        case engine::FieldKind::Int:
            return 0;
        case engine::FieldKind::Float:
            return 0.0f;
        case engine::FieldKind::String:
            // Spelled as a std::string because a bare literal is a pointer, which older variant
            // conversion rules could turn into the bool alternative.
            return std::string("string");
        case engine::FieldKind::Vector2:
            return engine::Vector2();
        case engine::FieldKind::Vector3:
            return engine::Vector3();
        case engine::FieldKind::Enum: {
            const auto* values = type.enumValues();
            // The first listed value need not be 0. A type with an empty or absent list gives 0.
            // The result keeps a pointer to the type, so the type must outlive it.
            return EnumValue{values && !values->empty() ? values->front().second : 0, &type};
        }
        default:
            return {};
    }
}

// Vectors become arrays, so (1, 2) gives [1, 2], and an enumeration becomes its bare number
// without its name. The lambda's declared return type is needed because the branches return
// different types.
engine::Json AgentValues::ToJson(const AgentValue& value) {
    return std::visit(
        [](const auto& v) -> engine::Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, engine::Vector2>)
                return engine::Json::array({v.x, v.y});
            else if constexpr (std::is_same_v<V, engine::Vector3>)
                return engine::Json::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<V, EnumValue>)
                return v.value;
            else
                return v;
        },
        value);
}

// Floats and vector parts go through Number, so the text of a finite float parses back to the same
// value. A Vector2 of 1 and 0.5 reads \"(1, 0.5)\".
std::string AgentValues::ToText(const AgentValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, int>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<V, float>)
                return Number(v);
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, engine::Vector2>)
                return "(" + Number(v.x) + ", " + Number(v.y) + ")";
            else if constexpr (std::is_same_v<V, engine::Vector3>)
                return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
            else {
                // When several names share a number, the first one listed is shown. A number with
                // no name, or a value with no type, falls through to its digits.
                if (v.type && v.type->enumValues())
                    for (const auto& [name, number] : *v.type->enumValues())
                        if (number == v.value) return name;
                return std::to_string(v.value);
            }
        },
        value);
}

}  // namespace DrovaneTools::Tessel
