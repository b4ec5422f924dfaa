#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/core/float_text.h"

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
            << std::bit_cast<std::uint32_t>(v);
    }
}

TEST(FloatText, PrintfFormMatchesToCharsOnRandomBits) {
    std::mt19937 random(7);
    int compared = 0;
    while (compared < 200000) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        ++compared;
        ASSERT_EQ(ShortestFloatTextByPrintf(v), ShortestFloatText(v)) << "value bits "
            << std::bit_cast<std::uint32_t>(v);
    }
}

TEST(FloatText, ReadsBackAsTheSameFloat) {
    for (float v : {0.1f, 1.0f / 3.0f, 1e-45f, 3.4028235e38f, -7.25f}) {
        EXPECT_EQ(std::strtof(ShortestFloatTextByPrintf(v).c_str(), nullptr), v);
    }
    EXPECT_EQ(ShortestFloatTextByPrintf(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ShortestFloatTextByPrintf(-std::numeric_limits<float>::infinity()), "-inf");
}

}  // namespace
}  // namespace engine
