#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The stored text forms of array preferences: the Base64 text of a block whose first byte is a type
// code, then the elements as 32-bit little-endian values (see the property classes).
namespace DrovaneTools::PrefsProperty::internal {

enum class TypeCode : uint8_t {
    Float = 0,
    Int = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
};

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// False for text that is not standard padded Base64.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& bytes);

// Float blocks carry `componentsPerElement` floats per element (1 for plain floats).
std::string EncodeFloats(TypeCode code, const std::vector<float>& components);
bool DecodeFloats(std::string_view text, TypeCode code, size_t componentsPerElement,
                  std::vector<float>& components, std::string& error);

std::string EncodeInts(const std::vector<int32_t>& values);
bool DecodeInts(std::string_view text, std::vector<int32_t>& values, std::string& error);

std::string EncodeBools(const std::vector<bool>& values);
bool DecodeBools(std::string_view text, std::vector<bool>& values, std::string& error);

// The length block (type code 3, one length byte per element) in Base64, "|", then the elements
// joined. Lengths are in bytes of the UTF-8 text, so an element holds at most 255 of them.
bool EncodeStrings(const std::vector<std::string>& values, std::string& text, std::string& error);
bool DecodeStrings(std::string_view text, std::vector<std::string>& values, std::string& error);

}  // namespace DrovaneTools::PrefsProperty::internal
