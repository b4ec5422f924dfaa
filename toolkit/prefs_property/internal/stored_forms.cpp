/*
 * Converts arrays to and from the text forms in which they are stored. A numeric array becomes one
 * Base64 block: a type code byte, then little-endian 32-bit elements. Bools add a count and pack
 * eight values to a byte, while strings keep their lengths in a Base64 block and their characters
 * as plain text after a bar. Each decoder clears its output, checks type code and sizes before
 * reading elements, and on failure returns false with a message in error.
 */
#include "toolkit/prefs_property/internal/stored_forms.h"

#include <cstring>

namespace DrovaneTools::PrefsProperty::internal {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. The result of -1 covers the padding sign too, so the decoder has to
// deal with that before calling here.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Shifting instead of copying memory fixes the byte order on any machine: 0x01020304 is stored as
// 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads the order PutU32 writes. The caller must make sure that four bytes are available at p.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The block of a numeric array: the type code and then a whole number of elements.
bool OpenBlock(std::string_view text, TypeCode code, size_t elementBytes, std::vector<uint8_t>& block,
               std::string& error) {
    if (!Base64Decode(text, block)) {
        error = "not Base64 text";
        return false;
    }
    // Empty text is valid Base64 for no bytes, so it gets this far and must be caught before
    // block[0] is read.
    if (block.empty()) {
        error = "an empty block has no type code";
        return false;
    }
    if (block[0] != static_cast<uint8_t>(code)) {
        error = "type code " + std::to_string(block[0]) + " where " + std::to_string(static_cast<int>(code)) +
                " was expected";
        return false;
    }
    // The type code is not part of the data: with 12-byte elements a block of 25 bytes holds two
    // of them, while one of 17 is refused.
    if ((block.size() - 1) % elementBytes != 0) {
        error = std::to_string(block.size() - 1) + " bytes of data are not a whole number of " +
                std::to_string(elementBytes) + "-byte elements";
        return false;
    }
    return true;
}

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Each started group of three bytes takes four characters, so 4 bytes need (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes of the last group count as zero. The single byte 65 gives the sextets 16
        // and 16 and then two padding signs: "QQ==".
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Strict decoding: line breaks, blanks and missing padding are all refused. On failure bytes may
// still hold the groups decoded before the fault.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            // Padding is accepted only as the third or fourth character of the final group;
            // elsewhere the sign falls through to Sextet and fails.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return false;  // data after padding
            s[k] = Sextet(c);
            if (s[k] < 0) return false;
        }
        const uint32_t n = static_cast<uint32_t>(s[0]) << 18 | static_cast<uint32_t>(s[1]) << 12 |
                           static_cast<uint32_t>(s[2]) << 6 | static_cast<uint32_t>(s[3]);
        bytes.push_back(static_cast<uint8_t>(n >> 16));
        // Each padding sign stands for one absent byte, so "QQ==" yields one byte and a group with
        // a single sign yields two.
        if (padding < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
        if (padding < 1) bytes.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

std::string EncodeFloats(TypeCode code, const std::vector<float>& components) {
    std::vector<uint8_t> block{static_cast<uint8_t>(code)};
    block.reserve(1 + 4 * components.size());
    for (float f : components) {
        uint32_t bits = 0;
        // Copies the bit pattern rather than converting the value, so that negative zero,
        // infinities and NaN payloads are stored as they are.
        std::memcpy(&bits, &f, sizeof bits);
        PutU32(block, bits);
    }
    return Base64Encode(block);
}

bool DecodeFloats(std::string_view text, TypeCode code, size_t componentsPerElement,
                  std::vector<float>& components, std::string& error) {
    components.clear();
    std::vector<uint8_t> block;
    // OpenBlock checks for whole elements, not just whole floats: with three components each, 24
    // data bytes give six floats, but 16 bytes are an error. componentsPerElement must be at least
    // 1, as it is part of the divisor.
    if (!OpenBlock(text, code, 4 * componentsPerElement, block, error)) return false;
    // Starts behind the type code. The length check in OpenBlock guarantees four bytes at every
    // step.
    for (size_t i = 1; i < block.size(); i += 4) {
        const uint32_t bits = GetU32(&block[i]);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        components.push_back(f);
    }
    return true;
}

std::string EncodeInts(const std::vector<int32_t>& values) {
    std::vector<uint8_t> block{static_cast<uint8_t>(TypeCode::Int)};
    // The cast to unsigned keeps the two's complement bits, so -1 is stored as four bytes of 255
    // and comes back as -1.
    for (int32_t v : values)
        PutU32(block, static_cast<uint32_t>(v));
    return Base64Encode(block);
}

bool DecodeInts(std::string_view text, std::vector<int32_t>& values, std::string& error) {
    values.clear();
    std::vector<uint8_t> block;
    if (!OpenBlock(text, TypeCode::Int, 4, block, error)) return false;
    for (size_t i = 1; i < block.size(); i += 4)
        values.push_back(static_cast<int32_t>(GetU32(&block[i])));
    return true;
}

std::string EncodeBools(const std::vector<bool>& values) {
    std::vector<uint8_t> block{static_cast<uint8_t>(TypeCode::Bool)};
    // The count is needed because the packed bits alone cannot tell 9 values from 16; both fill
    // two bytes.
    PutU32(block, static_cast<uint32_t>(values.size()));
    // Five bytes of header, then one byte for each started group of eight: 10 values make 5 + 2 =
    // 7 bytes. The zero fill means only true values need writing.
    block.resize(5 + (values.size() + 7) / 8, 0);
    // The lowest bit comes first: value 9 is bit 1 of block[6].
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) block[5 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return Base64Encode(block);
}

bool DecodeBools(std::string_view text, std::vector<bool>& values, std::string& error) {
    values.clear();
    std::vector<uint8_t> block;
    if (!Base64Decode(text, block)) {
        error = "not Base64 text";
        return false;
    }
    // Guards the reads of the type code and the four count bytes below.
    if (block.size() < 5) {
        error =
            "a bool block needs a type code and a count, found " + std::to_string(block.size()) + " bytes";
        return false;
    }
    if (block[0] != static_cast<uint8_t>(TypeCode::Bool)) {
        error = "type code " + std::to_string(block[0]) + " where 2 was expected";
        return false;
    }
    const int32_t count = static_cast<int32_t>(GetU32(&block[1]));
    // The size has to match exactly, and this is settled before the resize, so a corrupt count
    // cannot ask for more values than the block has bits for. A stored count of 2^31 or more reads
    // as negative and is refused.
    if (count < 0 || block.size() != 5 + (static_cast<size_t>(count) + 7) / 8) {
        error = "a count of " + std::to_string(count) + " does not fit a block of " +
                std::to_string(block.size()) + " bytes";
        return false;
    }
    values.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (block[5 + i / 8] >> (i % 8)) & 1u;
    return true;
}

// Writes the lengths and the characters separately: "ab" and "c" become "AwIB|abc", where the
// block holds the type code 3 and the lengths 2 and 1. When an element is refused, text is left as
// it was.
bool EncodeStrings(const std::vector<std::string>& values, std::string& text, std::string& error) {
    std::vector<uint8_t> lengths{static_cast<uint8_t>(TypeCode::String)};
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        // Each length is stored in one byte, and size() counts bytes, so a string of multi-byte
        // characters reaches the limit sooner.
        if (values[i].size() > 255) {
            error = "element " + std::to_string(i) + " is " + std::to_string(values[i].size()) +
                    " characters long, more than 255";
            return false;
        }
        lengths.push_back(static_cast<uint8_t>(values[i].size()));
        joined += values[i];
    }
    text = Base64Encode(lengths) + "|" + joined;
    return true;
}

bool DecodeStrings(std::string_view text, std::vector<std::string>& values, std::string& error) {
    values.clear();
    // The first bar is the separator, because Base64 never contains one; bars inside the strings
    // come later and are kept.
    const size_t bar = text.find('|');
    // The shortest length block, the type code alone, is four Base64 characters.
    if (bar == std::string_view::npos || bar < 4) {
        error = bar == std::string_view::npos
                    ? "no \"|\" after the length block"
                    : "the \"|\" stands at position " + std::to_string(bar) + ", before 4";
        return false;
    }
    std::vector<uint8_t> lengths;
    if (!Base64Decode(text.substr(0, bar), lengths)) {
        error = "the length block is not Base64 text";
        return false;
    }
    if (lengths.empty() || lengths[0] != static_cast<uint8_t>(TypeCode::String)) {
        error = "the length block does not start with type code 3";
        return false;
    }
    std::string_view rest = text.substr(bar + 1);
    size_t at = 0;
    for (size_t i = 1; i < lengths.size(); ++i) {
        // at never passes the end of rest, so the subtraction in the message cannot wrap. With 4
        // characters stored and 2 used, a length of 3 fails because 2 + 3 > 4.
        if (at + lengths[i] > rest.size()) {
            error = "element " + std::to_string(i - 1) + " asks for " + std::to_string(lengths[i]) +
                    " characters where " + std::to_string(rest.size() - at) + " follow";
            // Drops the elements already read, so a failed call returns no partial list.
            values.clear();
            return false;
        }
        values.emplace_back(rest.substr(at, lengths[i]));
        at += lengths[i];
    }
    return true;
}

}  // namespace DrovaneTools::PrefsProperty::internal
