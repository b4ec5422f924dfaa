/*
 * Makes a GUID from two 64-bit draws of a generator seeded once, on the first call, then formats
 * the 16 bytes as text.
 */
#include "toolkit/core/guid.h"

#include <cstdint>
#include <random>

namespace DrovaneTools {

std::string NewGuid() {
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }()};
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t r = generator();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // A hyphen precedes bytes 4, 6, 8 and 10: 32 digits plus 4 hyphens fill the 36 reserved
        // characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

}  // namespace DrovaneTools
