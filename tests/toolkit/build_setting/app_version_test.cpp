#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/app_version/app_version.h"

namespace {

using DrovaneTools::AppVersion;

// Whether a build of `version` may still be played when `minimum` is the oldest allowed; nullopt
// when either does not read as a version.
std::optional<bool> MayPlay(const std::string& version, const std::string& minimum) {
    const auto v = AppVersion::Parse(version);
    const auto m = AppVersion::Parse(minimum);
    if (!v || !m) return std::nullopt;
    return AppVersion::Compare(*v, *m) >= 0;
}

TEST(AppVersion, VersionsCompareByTheirNumbers) {
    const struct {
        const char* version;
        const char* minimum;
        std::optional<bool> mayPlay;
    } cases[] = {
        {"1.4.2", "1.4.2", true},          // equal
        {"1.4.1", "1.4.2", false},         // lower
        {"1.3.9", "1.4.0", false},         // lower in an earlier part
        {"1.10.0", "1.9.0", true},         // numbers, not text: 10 > 9
        {"2.0.0", "1.99.99", true},        // higher
        {"1.4", "1.4.0", true},            // fewer parts: the missing ones are 0
        {"1.4.0.0", "1.4", true},          // more parts, all 0
        {"1.4.0.1", "1.4.0", true},        // more parts, higher
        {"1.4", "1.4.0.1", false},         // fewer parts, lower
        {"007.1", "7.1", true},            // leading zeros are the same number
        {"0.0.0", "0.0.0", true},
        {"4294967295", "4294967294", true},  // the largest part there is
        {"", "1.0", std::nullopt},
        {"1..0", "1.0", std::nullopt},
        {"1.0.", "1.0", std::nullopt},
        {".1", "1.0", std::nullopt},
        {"1.2-beta", "1.0", std::nullopt},
        {"v1.2", "1.0", std::nullopt},
        {" 1.2", "1.0", std::nullopt},
        {"1.-2", "1.0", std::nullopt},
        {"1,2", "1.0", std::nullopt},
        {"4294967296", "1.0", std::nullopt},  // past 32 bits
        {"1.0", "one", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " against " + c.minimum);
        EXPECT_EQ(MayPlay(c.version, c.minimum), c.mayPlay);
    }
    EXPECT_EQ(AppVersion::Parse("3.20.1"), (std::vector<uint32_t>{3, 20, 1}));
}

}  // namespace
