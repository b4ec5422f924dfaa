/*
 * Declares the concrete property classes by expanding one of two macros per stored type, for
 * single values and for arrays. Each class adds only a constructor and the protected PPGet and
 * PPSet overrides; reading, writing and events come from the base templates, which call those two
 * hooks. The bodies are in prefs_properties.cpp, so a new type needs a line here and both bodies
 * there, or it will not link.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "toolkit/prefs_property/prefs_property.h"

// The concrete preference properties, one per stored type. Stored forms: ints, floats and strings
// as the store's own values; Bool as the int 1 or 0; Long as two ints under key + "_lowBits" and
// key + "_highBits"; vectors, quaternions and colours as float arrays; arrays as Base64 blocks.
namespace DrovaneTools::PrefsProperty {

// The expansion ends without a semicolon, which each use supplies. Type must not contain a bare
// comma, as the preprocessor would take it for a third argument.
#define SY_PREFS_SINGLE(Name, Type)                                                 \
    class Name final : public PrefsPropertySingle<Type> {                           \
    public:                                                                         \
        Name(std::string key, Type defaultValue)                                    \
            : PrefsPropertySingle<Type>(std::move(key), std::move(defaultValue)) {} \
                                                                                    \
    protected:                                                                      \
        Type PPGet() const override;                                                \
        void PPSet(const Type& value) override;                                     \
    }

// Array is the base's std::vector<Type>. A negative defaultSize is reported by the base
// constructor and becomes 0.
#define SY_PREFS_ARRAY(Name, Type)                                                              \
    class Name final : public PrefsPropertyArray<Type> {                                        \
    public:                                                                                     \
        Name(std::string key, Type defaultValue, int defaultSize)                               \
            : PrefsPropertyArray<Type>(std::move(key), std::move(defaultValue), defaultSize) {} \
                                                                                                \
    protected:                                                                                  \
        Array PPGet() const override;                                                           \
        void PPSet(const Array& value) override;                                                \
    }

SY_PREFS_SINGLE(Int, int32_t);
SY_PREFS_SINGLE(Float, float);
SY_PREFS_SINGLE(Bool, bool);
SY_PREFS_SINGLE(String, std::string);
// Because it uses two suffixed keys, a Long and an Int with the same key do not touch each other's
// entries.
SY_PREFS_SINGLE(Long, int64_t);
// From here on the unqualified name Vector2 means the property class within this namespace, so the
// value type has to be written engine::Vector2.
SY_PREFS_SINGLE(Vector2, engine::Vector2);
SY_PREFS_SINGLE(Vector3, engine::Vector3);
SY_PREFS_SINGLE(Quaternion, engine::Quaternion);
SY_PREFS_SINGLE(Color, engine::Color);

SY_PREFS_ARRAY(IntArray, int32_t);
SY_PREFS_ARRAY(FloatArray, float);
// Array is std::vector<bool> here, whose elements are proxies: a bool& cannot bind to one.
SY_PREFS_ARRAY(BoolArray, bool);
SY_PREFS_ARRAY(StringArray, std::string);
SY_PREFS_ARRAY(Vector2Array, engine::Vector2);
SY_PREFS_ARRAY(Vector3Array, engine::Vector3);
SY_PREFS_ARRAY(QuaternionArray, engine::Quaternion);
SY_PREFS_ARRAY(ColorArray, engine::Color);

#undef SY_PREFS_SINGLE
#undef SY_PREFS_ARRAY

}  // namespace DrovaneTools::PrefsProperty
