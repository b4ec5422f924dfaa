/*
 * Turns typed preference properties into rows of the string-keyed store and back. An int, float,
 * bool or string is stored as a plain row, and its reader repairs a row that holds another type. A
 * 64-bit value is split over two int rows, while vectors, quaternions, colours and arrays become
 * text built by the encoders in stored_forms.h. For those text forms a missing key gives the
 * default, and a key whose text cannot be used gives an empty or neutral value. Nothing is cached
 * here, yet a plain read can change the store when it makes a repair.
 */
#include "toolkit/prefs_property/prefs_properties.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "toolkit/prefs_property/internal/stored_forms.h"

namespace DrovaneTools::PrefsProperty {
namespace {

using engine::Prefs;
using internal::TypeCode;

void ReportMalformed(const std::string& key, const char* className, const std::string& why) {
    engine::Log::Error("PrefsProperty: the value stored under \"" + key + "\" is not a valid " + className +
                       " (" + why + "); it reads as an empty array");
}

// The float components stored under key, or empty (after reporting) when the stored form is broken.
std::vector<float> ReadFloats(const std::string& key, TypeCode code, size_t perElement,
                              const char* className) {
    std::vector<float> components;
    std::string error;
    if (!internal::DecodeFloats(Prefs::GetString(key), code, perElement, components, error))
        ReportMalformed(key, className, error);
    return components;
}

// A single vector-like value: the stored float array, or `fallback` when it holds too few floats.
template <size_t N>
bool ReadFixed(const std::string& key, const char* className, float (&out)[N]) {
    // The value is read as a plain float array with one float per element. Too few floats leave
    // out untouched and return false, and extra ones are ignored: with N = 3, five stored floats
    // fill out from the first three.
    const std::vector<float> f = ReadFloats(key, TypeCode::Float, 1, className);
    if (f.size() < N) return false;
    for (size_t i = 0; i < N; ++i)
        out[i] = f[i];
    return true;
}

// Value i takes the N floats from i * N on, so two Vector3 values give six floats and the second
// starts at index 3. put must write exactly N floats, since a larger count would run past the end
// on the last value.
template <class V, size_t N>
std::vector<float> Flatten(const std::vector<V>& values, void (*put)(const V&, float*)) {
    std::vector<float> out(values.size() * N);
    for (size_t i = 0; i < values.size(); ++i)
        put(values[i], &out[i * N]);
    return out;
}

// The inverse of Flatten. The bound i + N <= size drops an incomplete tail: seven floats with N =
// 3 give elements at 0 and 3, then 6 + 3 > 7 ends the loop.
template <class V, size_t N>
std::vector<V> Gather(const std::vector<float>& f, V (*get)(const float*)) {
    std::vector<V> out;
    for (size_t i = 0; i + N <= f.size(); i += N)
        out.push_back(get(&f[i]));
    return out;
}

// The component order in the Put functions is the stored order. A Put and its Get must agree on
// it, and changing both would still misread values that players have already saved.
void PutV2(const engine::Vector2& v, float* f) {
    f[0] = v.x, f[1] = v.y;
}
void PutV3(const engine::Vector3& v, float* f) {
    f[0] = v.x, f[1] = v.y, f[2] = v.z;
}
void PutQ(const engine::Quaternion& q, float* f) {
    f[0] = q.x, f[1] = q.y, f[2] = q.z, f[3] = q.w;
}
void PutC(const engine::Color& c, float* f) {
    f[0] = c.r, f[1] = c.g, f[2] = c.b, f[3] = c.a;
}
engine::Vector2 GetV2(const float* f) {
    return {f[0], f[1]};
}
engine::Vector3 GetV3(const float* f) {
    return {f[0], f[1], f[2]};
}
engine::Quaternion GetQ(const float* f) {
    return {f[0], f[1], f[2], f[3]};
}
engine::Color GetC(const float* f) {
    return {f[0], f[1], f[2], f[3]};
}

// Strings are quoted so that a log message shows the text "5" apart from the number 5.
std::string Plain(const engine::IPrefsStore::Value& v) {
    if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
    return engine::PrefsValueText(v);
}

const char* Article(const char* typeName) {
    return std::string_view("aeiou").find(typeName[0]) != std::string_view::npos ? "an " : "a ";
}

std::string Describe(const engine::IPrefsStore::Value& v) {
    return std::string("the ") + engine::PrefsValueTypeName(v) + " " + Plain(v);
}

// A value of another stored type that holds a T exactly: a whole float or its text for an int,
// an int or a number's text for a float, any number as text for a string.
template <class T>
std::optional<T> Converted(const engine::IPrefsStore::Value& v) {
    if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&v)) {
            // The upper bound is strict because 2147483648 is one more than an int can hold, while
            // -2147483648 just fits. Infinity and NaN are ruled out first, as casting them to int
            // is undefined. So 3.0 becomes 3, and 3.5 is not converted.
            if (std::isfinite(*f) && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
                return static_cast<int>(*f);
        } else if (const std::string* text = std::get_if<std::string>(&v)) {
            int value = 0;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
            // The whole text must be used up: "12" converts, but "12a" stops at the a and is
            // refused. A number too large for an int fails through ec.
            if (ec == std::errc() && end == text->data() + text->size() && !text->empty()) return value;
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&v)) {
            return static_cast<float>(*i);
        } else if (const std::string* text = std::get_if<std::string>(&v)) {
            // Decimal text only: no leading space, no hex form.
            if (!text->empty() && text->find_first_not_of("0123456789+-.eE") == std::string::npos) {
                char* end = nullptr;
                const float value = std::strtof(text->c_str(), &end);
                // The character check above keeps out "inf" and "nan", which strtof would accept.
                // This end check then refuses text with allowed characters in a wrong form, such
                // as "1e" or "1-2", where strtof stops early.
                if (end == text->c_str() + text->size()) return value;
            }
        }
    } else {
        if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
        if (const float* f = std::get_if<float>(&v)) return engine::ShortestFloatText(*f);
    }
    return std::nullopt;
}

// The value under key as a T. A row of another type is repaired, with a warning: rewritten as a T
// when it holds one exactly, else removed so that the default holds from now on.
template <class T>
T ReadRepaired(const std::string& key, const T& fallback, const char* typeName) {
    engine::IPrefsStore::Value v;
    // An absent key returns the fallback without writing it, so a later change of the default
    // still takes effect.
    if (!Prefs::Store().Get(key, v)) return fallback;
    if (const T* value = std::get_if<T>(&v)) return *value;
    const std::string stored = "PrefsProperty: \"" + key + "\" holds " + Describe(v) + ", not " + Article(typeName) + typeName;
    if (std::optional<T> converted = Converted<T>(v)) {
        // Writing the converted value back means the next read finds the right type and does not
        // warn again. For an int property, the stored text "7" becomes the int 7, while "high"
        // does not convert and its row is deleted below.
        Prefs::Store().Set(key, *converted);
        engine::Log::Warning(stored + "; repaired: kept as " + Describe(*converted));
        return *converted;
    }
    Prefs::Store().DeleteKey(key);
    engine::Log::Warning(stored + "; repaired: removed, so it reads as its default " +
                         Plain(engine::IPrefsStore::Value(fallback)));
    return fallback;
}

}  // namespace

namespace internal {
// Called by the PrefsPropertyArray constructor, which then sets the size to 0. Left negative, it
// would turn into a huge size_t in DefaultArray.
void ReportNegativeSize(const std::string& key, int size) {
    engine::Log::Error("PrefsProperty: \"" + key + "\" has a negative default size " + std::to_string(size) +
                       "; it reads as an empty array");
}
}  // namespace internal

// --- single values -------------------------------------------------------------------------------

int32_t Int::PPGet() const {
    return ReadRepaired<int>(key, defaultValue, "int");
}
void Int::PPSet(const int32_t& value) {
    Prefs::SetInt(key, value);
}

float Float::PPGet() const {
    return ReadRepaired<float>(key, defaultValue, "float");
}
void Float::PPSet(const float& value) {
    Prefs::SetFloat(key, value);
}

bool Bool::PPGet() const {
    // Stored as an int, and just 1 reads as true: a stored 2 reads as false.
    return ReadRepaired<int>(key, defaultValue ? 1 : 0, "int") == 1;
}
void Bool::PPSet(const bool& value) {
    Prefs::SetInt(key, value ? 1 : 0);
}

std::string String::PPGet() const {
    return ReadRepaired<std::string>(key, defaultValue, "string");
}
void String::PPSet(const std::string& value) {
    Prefs::SetString(key, value);
}

// Each half falls back to the same half of the default on its own.
int64_t Long::PPGet() const {
    const auto bits = static_cast<uint64_t>(defaultValue);
    // Going through uint32_t keeps a negative low half from spreading its sign into the high half
    // when the two are joined. For -2 the rows hold -2 (low) and -1 (high), which join to
    // 0xFFFFFFFFFFFFFFFE, that is -2 again.
    const auto low =
        static_cast<uint32_t>(Prefs::GetInt(key + "_lowBits", static_cast<int32_t>(bits & 0xFFFFFFFFu)));
    const auto high =
        static_cast<uint32_t>(Prefs::GetInt(key + "_highBits", static_cast<int32_t>(bits >> 32)));
    return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}
void Long::PPSet(const int64_t& value) {
    const auto bits = static_cast<uint64_t>(value);
    // The value lives under two derived keys and the bare key is not written, so code that checks
    // for or deletes a Long must use both suffixed names.
    Prefs::SetInt(key + "_lowBits", static_cast<int32_t>(bits & 0xFFFFFFFFu));
    Prefs::SetInt(key + "_highBits", static_cast<int32_t>(bits >> 32));
}

engine::Vector2 Vector2::PPGet() const {
    // This check separates a missing value, which gives the default, from one with too few floats,
    // which gives zeros. The other vector-like types below do the same.
    if (!Prefs::HasKey(key)) return defaultValue;
    float f[2];
    return ReadFixed(key, "Vector2", f) ? GetV2(f) : engine::Vector2(0, 0);
}
void Vector2::PPSet(const engine::Vector2& v) {
    // Stored with the Float code, not Vector2, which belongs to Vector2Array. ReadFixed asks for
    // Float, so the two must change together.
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Float, {v.x, v.y}));
}

engine::Vector3 Vector3::PPGet() const {
    if (!Prefs::HasKey(key)) return defaultValue;
    float f[3];
    return ReadFixed(key, "Vector3", f) ? GetV3(f) : engine::Vector3(0, 0, 0);
}
void Vector3::PPSet(const engine::Vector3& v) {
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Float, {v.x, v.y, v.z}));
}

engine::Quaternion Quaternion::PPGet() const {
    if (!Prefs::HasKey(key)) return defaultValue;
    float f[4];
    // The neutral value is identity, because a quaternion of four zeros is not a rotation.
    return ReadFixed(key, "Quaternion", f) ? GetQ(f) : engine::Quaternion::identity;
}
void Quaternion::PPSet(const engine::Quaternion& q) {
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Float, {q.x, q.y, q.z, q.w}));
}

engine::Color Color::PPGet() const {
    if (!Prefs::HasKey(key)) return defaultValue;
    float f[4];
    // An unusable colour reads as black with zero alpha.
    return ReadFixed(key, "Color", f) ? GetC(f) : engine::Color(0, 0, 0, 0);
}
void Color::PPSet(const engine::Color& c) {
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Float, {c.r, c.g, c.b, c.a}));
}

// --- arrays --------------------------------------------------------------------------------------

IntArray::Array IntArray::PPGet() const {
    // The default stands in for a missing key only, so an empty array that was stored stays empty
    // even when defaultSize is above 0.
    if (!Prefs::HasKey(key)) return DefaultArray();
    std::vector<int32_t> values;
    std::string error;
    if (!internal::DecodeInts(Prefs::GetString(key), values, error)) ReportMalformed(key, "IntArray", error);
    return values;
}
void IntArray::PPSet(const Array& value) {
    Prefs::SetString(key, internal::EncodeInts(value));
}

FloatArray::Array FloatArray::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    return ReadFloats(key, TypeCode::Float, 1, "FloatArray");
}
void FloatArray::PPSet(const Array& value) {
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Float, value));
}

BoolArray::Array BoolArray::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    std::vector<bool> values;
    std::string error;
    if (!internal::DecodeBools(Prefs::GetString(key), values, error))
        ReportMalformed(key, "BoolArray", error);
    return values;
}
void BoolArray::PPSet(const Array& value) {
    Prefs::SetString(key, internal::EncodeBools(value));
}

StringArray::Array StringArray::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    std::vector<std::string> values;
    std::string error;
    if (!internal::DecodeStrings(Prefs::GetString(key), values, error))
        ReportMalformed(key, "StringArray", error);
    return values;
}
void StringArray::PPSet(const Array& value) {
    std::string text, error;
    // Encoding can fail, for instance on an element of more than 255 bytes. The old row then stays
    // as it was, and a triggering Set still raises its events, which read that old value.
    if (!internal::EncodeStrings(value, text, error)) {
        engine::Log::Error("PrefsProperty: cannot store the string array \"" + key + "\": " + error);
        return;
    }
    Prefs::SetString(key, text);
}

Vector2Array::Array Vector2Array::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    // ReadFloats yields a flat list and Gather cuts it into pairs: 1, 2, 3, 4 becomes (1, 2) and
    // (3, 4). A failed read is reported inside ReadFloats.
    return Gather<engine::Vector2, 2>(ReadFloats(key, TypeCode::Vector2, 2, "Vector2Array"), GetV2);
}
void Vector2Array::PPSet(const Array& value) {
    Prefs::SetString(key,
                     internal::EncodeFloats(TypeCode::Vector2, Flatten<engine::Vector2, 2>(value, PutV2)));
}

Vector3Array::Array Vector3Array::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    return Gather<engine::Vector3, 3>(ReadFloats(key, TypeCode::Vector3, 3, "Vector3Array"), GetV3);
}
void Vector3Array::PPSet(const Array& value) {
    Prefs::SetString(key,
                     internal::EncodeFloats(TypeCode::Vector3, Flatten<engine::Vector3, 3>(value, PutV3)));
}

QuaternionArray::Array QuaternionArray::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    // Quaternions and colours both take four floats, so the type code is what tells their blocks
    // apart. It must match the one PPSet writes.
    return Gather<engine::Quaternion, 4>(ReadFloats(key, TypeCode::Quaternion, 4, "QuaternionArray"), GetQ);
}
void QuaternionArray::PPSet(const Array& value) {
    Prefs::SetString(
        key, internal::EncodeFloats(TypeCode::Quaternion, Flatten<engine::Quaternion, 4>(value, PutQ)));
}

ColorArray::Array ColorArray::PPGet() const {
    if (!Prefs::HasKey(key)) return DefaultArray();
    return Gather<engine::Color, 4>(ReadFloats(key, TypeCode::Color, 4, "ColorArray"), GetC);
}
void ColorArray::PPSet(const Array& value) {
    // Flatten writes r, g, b, a for one colour after another, the order GetC reads back.
    Prefs::SetString(key, internal::EncodeFloats(TypeCode::Color, Flatten<engine::Color, 4>(value, PutC)));
}

}  // namespace DrovaneTools::PrefsProperty
