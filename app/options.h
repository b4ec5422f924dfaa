#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    uint64_t frames = 0;  // 0: until the game quits (headless: a default length)
    std::optional<uint64_t> seed;
    std::string dataDir;  // empty: the platform's per-user folder
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
