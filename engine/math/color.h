/*
 * Carries colours as four floats and converts them to bytes, hex text and stream output. The
 * arithmetic and interpolation never clamp channels, so intermediate results may leave [0, 1];
 * clamping happens when a colour is packed to bytes. Hex output goes through that same packing,
 * while hex input is gathered into bytes and then scaled to floats, so both text directions have
 * 8-bit precision.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"

namespace engine {

// 8-bit-per-channel colour, as stored in textures and vertex data.
struct RGBA8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(RGBA8, RGBA8) = default;
};

// Linear RGBA with float channels, nominally in [0, 1]; alpha defaults to opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // Alpha is blended like the other channels. A t outside [0, 1] extrapolates: from 0 to 1 with
    // t = 1.5 gives 1.5.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }

    // Channels are clamped to [0, 1] and rounded to the nearest step, so FromRGBA8 round-trips.
    RGBA8 ToRGBA8() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
    static constexpr Color FromRGBA8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    static constexpr Color FromRGBA8(RGBA8 c) { return FromRGBA8(c.r, c.g, c.b, c.a); }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", either letter case; nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    // Always "#RRGGBBAA", upper case.
    std::string ToHex() const;

private:
    static std::uint8_t ToByte(float channel) {
        // Clamping must come first, since a product outside 0..255 would wrap in the cast. lround
        // sends halves away from zero, so 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
    }
};

// The constants are defined here because Color is still incomplete inside its own body, where a
// constexpr member of its own type is not allowed.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey = Color::gray;
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// Alpha takes part in the operators too: the sum of two opaque colours has alpha 2, and their
// difference has alpha 0.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
// Exact comparison with no tolerance, so colours reached by different arithmetic may differ in the
// last bit.
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

inline std::optional<Color> Color::FromHex(std::string_view hex) {
    // The length test also guarantees that hex[0] exists.
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    // Alpha starts at 255 and keeps that value when only six digits follow the '#'.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < hex.size(); ++i) {
        const char ch = hex[i];
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        std::uint8_t& byte = bytes[(i - 1) / 2];
        // Odd positions hold the high digit and overwrite the byte, clearing its initial value;
        // even ones add the low digit. In "#FF8000", i = 3 stores 8 << 4 = 128 in bytes[1] and i =
        // 4 ORs in 0.
        byte = static_cast<std::uint8_t>(i % 2 == 1 ? digit << 4 : (byte | digit));
    }
    return FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

inline std::string Color::ToHex() const {
    const RGBA8 c = ToRGBA8();
    // Exactly '#', eight digits and the terminator.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

inline std::ostream& operator<<(std::ostream& os, Color c) {
    // Room for four floats of the largest magnitude, each up to 44 characters with sign and
    // decimals.
    char buf[192];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return os << buf;
}

}  // namespace engine
