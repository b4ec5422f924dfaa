/*
 * Checks Color's conversions to and from hex text and 8-bit channels, its arithmetic and its
 * printed form. Going to bytes clamps and rounds each channel, while the arithmetic is expected to
 * leave the 0..1 range untouched. Round trips from bytes and hex must come back unchanged.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Six digits imply alpha 255, eight carry it, and either letter case is read. The canonical form
// has eight upper-case digits, so #00ff7f comes back as #00FF7FFF.
TEST(ColorTest, HexParsesBothLengthsAndRoundTrips) {
    struct Case {
        const char* hex;
        RGBA8 bytes;
        const char* canonical;
    };
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}, "#FF0000FF"},
        {"#00ff7f", {0, 255, 127, 255}, "#00FF7FFF"},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}, "#12345678"},
        {"#aBcDeF01", {0xAB, 0xCD, 0xEF, 0x01}, "#ABCDEF01"},
        {"#00000000", {0, 0, 0, 0}, "#00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::optional<Color> color = Color::FromHex(c.hex);
        // Stops here on failure, because the optional is dereferenced below.
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(color->ToRGBA8(), c.bytes);
        EXPECT_EQ(color->ToHex(), c.canonical);
        EXPECT_EQ(Color::FromHex(color->ToHex()), color);
    }
    EXPECT_EQ(Color::FromHex("#FF8000"), Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
}

// Parsing is strict: no trimming, no sign, no 0x prefix, and exactly 6 or 8 digits after the '#'.
// Anything else yields nullopt, not a partial colour.
TEST(ColorTest, HexRejectsMalformedStrings) {
    const char* bad[] = {"", "#", "FF0000", "FF0000FF", "#FF000", "#FF00000", "#FF0000FF0", "#GG0000",
                         "#ff00zz", "#ff0000 ", " #ff0000", "0xFF0000", "#-F0000", "##FF0000", "#12 45678",
                         "#1234567g",
                         // Right length and all hex, but no leading '#'.
                         "FF00000", "123456789"};
    for (const char* hex : bad) {
        EXPECT_EQ(Color::FromHex(hex), std::nullopt) << '"' << hex << '"';
    }
}

TEST(ColorTest, BytesRoundTripAndFloatsClampAndRound) {
    // Runs each byte value through a rising and a falling channel; byte to float to byte must lose
    // nothing.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        const RGBA8 bytes{b, static_cast<std::uint8_t>(255 - v), b, static_cast<std::uint8_t>(v / 2)};
        ASSERT_EQ(Color::FromRGBA8(bytes).ToRGBA8(), bytes) << v;
    }
    struct Case {
        Color color;
        RGBA8 bytes;
    };
    // Channels are clamped, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128,
    // while 0.0019 gives 0.48 and so 0, and 0.0021 gives 0.54 and so 1.
    const Case cases[] = {
        {{1.5f, -0.2f, 0.5f, 0.2f}, {255, 0, 128, 51}},
        {{0.0019f, 0.0021f, 0.998f, 0.9981f}, {0, 1, 254, 255}},
        {{}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(c.color.ToRGBA8(), c.bytes);
    }
    EXPECT_EQ(Color::FromRGBA8(255, 0, 0), Color::red);
}

TEST(ColorTest, ArithmeticAndInterpolation) {
    const Color a(0.2f, 0.4f, 0.6f, 1.0f);
    const Color b(0.6f, 0.2f, 1.0f, 0.0f);
    EXPECT_EQ(Color::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
    const Color mid = Color::Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.4f);
    EXPECT_FLOAT_EQ(mid.g, 0.3f);
    EXPECT_FLOAT_EQ(mid.b, 0.8f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    // Extrapolates past b without clamping the channels: red is 0.2 + 2 * 0.4 = 1.0 and alpha is 1
    // - 2 = -1.
    const Color beyond = Color::LerpUnclamped(a, b, 2.0f);
    EXPECT_FLOAT_EQ(beyond.r, 1.0f);
    EXPECT_FLOAT_EQ(beyond.g, 0.0f);
    EXPECT_FLOAT_EQ(beyond.a, -1.0f);

    EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1.0f, 0.5f), Color(0.5f, 0.25f, 1.0f, 0.5f));
    // The operators include alpha and do not saturate, so two opaque colours add up to alpha 2 and
    // subtract to alpha 0.
    EXPECT_EQ(Color::red + Color::green, Color(1.0f, 1.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::yellow - Color::red, Color(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Color::gray * 2.0f, Color(1.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_EQ(0.5f * Color::white, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Equality is exact.
    EXPECT_NE(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.50001f));
    EXPECT_EQ(Color::grey, Color::gray);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
}

TEST(ColorTest, Prints) {
    std::ostringstream out;
    out << Color(1.0f, 0.5f, 0.25f);
    EXPECT_EQ(out.str(), "RGBA(1.000, 0.500, 0.250, 1.000)");
}

}  // namespace
}  // namespace engine
