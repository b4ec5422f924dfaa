#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/core/float_text.h"
#include "support/bits.h"

namespace engine {
namespace {

// The printf-based text stands in for std::to_chars where the standard library lacks it, so it
// must give the very same text: saved files and the analytics journal compare as text.
TEST(FloatText, PrintfFormMatchesToCharsOnChosenValues) {
    const float cases[] = {0.1f, 0.5f, 1.0f, 3.0f, 2.5f, 90.0f, 100.0f, 600.5f, 1234567.0f, 1e7f,
        12345678.0f, 1e10f, 3.4028235e38f, 1e-3f, 1e-4f, 1e-5f, 1.17549435e-38f, 1e-45f, 0.3333333f,
        -0.1f, -250.0f, 0.0f, -0.0f, 16777216.0f, 0.000123f, 123456.79f, 90282311680.0f, 1.5e9f};
    for (float v : cases) {
        EXPECT_EQ(ShortestFloatTextByPrintf(v), ShortestFloatText(v)) << "value bits "
            << sy_test::BitCast<std::uint32_t>(v);
    }
}

TEST(FloatText, PrintfFormMatchesToCharsOnRandomBits) {
    std::mt19937 random(7);
    int compared = 0;
    while (compared < 200000) {
        const float v = sy_test::BitCast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        ++compared;
        ASSERT_EQ(ShortestFloatTextByPrintf(v), ShortestFloatText(v)) << "value bits "
            << sy_test::BitCast<std::uint32_t>(v);
    }
}

TEST(FloatText, ReadsBackAsTheSameFloat) {
    for (float v : {0.1f, 1.0f / 3.0f, 1e-45f, 3.4028235e38f, -7.25f}) {
        EXPECT_EQ(std::strtof(ShortestFloatTextByPrintf(v).c_str(), nullptr), v);
    }
    EXPECT_EQ(ShortestFloatTextByPrintf(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ShortestFloatTextByPrintf(-std::numeric_limits<float>::infinity()), "-inf");
}

// The strtof reading stands in for std::from_chars in the same way: options and fields must accept
// and refuse the same texts, and read the same value, in every build.
// Compared where the standard library has a float std::from_chars (not libc++ 13, the web's).
#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000
TEST(FloatText, StrtofReadingMatchesFromCharsOnChosenTexts) {
    const char* cases[] = {"0", "-0", "1", "1.5", "-2.25", ".5", "5.", "1e3", "1E3", "1e+3", "1e-3", "2.5e-1",
        "3.4028235e38", "3.5e38", "1e39", "-1e39", "1e-38", "1e-40", "1e-45", "1e-50", "inf", "-inf", "INF",
        "infinity", "nan", "NaN", "", "-", "+1", " 1", "1 ", "1,5", "0x10", "0X1p3", "1e", "1e+", "e3", ".",
        "--1", "1..2", "12abc", "00012", "0.1", "16777217", "123456789012345678901234567890"};
    for (const char* text : cases) {
        float byStrtof = -123.0f, byFromChars = -123.0f;
        const bool okStrtof = ParseFloatTextByStrtof(text, byStrtof);
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
        const bool okFromChars = ec == std::errc() && end == text + std::strlen(text);
        if (okFromChars) byFromChars = value;
        EXPECT_EQ(okStrtof, okFromChars) << "'" << text << "'";
        if (okStrtof && okFromChars && !std::isnan(byFromChars)) {
            EXPECT_EQ(sy_test::BitCast<std::uint32_t>(byStrtof), sy_test::BitCast<std::uint32_t>(byFromChars))
                << "'" << text << "'";
        }
    }
}
#endif

TEST(FloatText, BothReadingsTakeBackWhatIsWritten) {
    std::mt19937 random(11);
    for (int i = 0; i < 50000; ++i) {
        const float v = sy_test::BitCast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        const std::string text = ShortestFloatText(v);
        float a = 0.0f, b = 0.0f;
        ASSERT_TRUE(ParseFloatText(text, a)) << text;
        ASSERT_TRUE(ParseFloatTextByStrtof(text, b)) << text;
        ASSERT_EQ(sy_test::BitCast<std::uint32_t>(a), sy_test::BitCast<std::uint32_t>(v)) << text;
        ASSERT_EQ(sy_test::BitCast<std::uint32_t>(b), sy_test::BitCast<std::uint32_t>(v)) << text;
    }
}

}  // namespace
}  // namespace engine
