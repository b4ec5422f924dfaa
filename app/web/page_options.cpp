/*
 * Turns a page address's query into the argument list that the option parser takes, in one pass
 * from left to right. Each pair is cut out, decoded and looked up in three fixed tables, which
 * decide whether it becomes a flag, a flag with a value, an error or an ignored key. The first
 * error ends the pass with the earlier flags still in the result, so a caller has to look at the
 * error first.
 */
#include "app/web/page_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {
namespace {

constexpr std::array kSwitches = {"autoplay", "minigame", "inspector", "mute", "verbose", "no-pool", "capture"};
constexpr std::array kValues = {"frames", "levels", "seed", "scene", "build-type", "ads"};
// Set by the page itself: its size, density and safe area, its storage, its screenshots.
constexpr std::array kPlatform = {"headless", "help", "data-dir", "screen", "dpi", "safe-area", "screenshot"};

template <size_t N>
bool Contains(const std::array<const char*, N>& names, std::string_view key) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return key == n; });
}

// The -1 lets Decode tell a character that is no digit from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign; the skip below keeps it from being read
            // again as a space.
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

PageArguments ArgumentsFromQuery(const std::string& query) {
    PageArguments result;
    std::string_view rest(query);
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // The pair is split before it is decoded, so an escaped '&' or '=' stays part of its key
        // or value.
        const size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const bool hasValue = eq != std::string_view::npos;
        const std::string value = hasValue ? Decode(pair.substr(eq + 1)) : std::string();
        if (Contains(kSwitches, key)) {
            // "mute", "mute=" and "mute=1" all give --mute, while "mute=0" adds nothing.
            if (!hasValue || value.empty() || value == "1" || value == "true") {
                result.args.push_back("--" + key);
            } else if (value != "0" && value != "false") {
                result.error = "the page option " + key + " is 1 or 0, not '" + value + "'";
                return result;
            }
        } else if (Contains(kValues, key)) {
            // "seed=7" becomes two arguments, "--seed" and "7"; without a value the second is an
            // empty string.
            result.args.push_back("--" + key);
            result.args.push_back(value);
        } else if (Contains(kPlatform, key)) {
            result.error = "the page option " + key + " is the browser's to set, not the address's";
            return result;
        } else {
            result.ignored.push_back(key);
        }
    }
    return result;
}

}  // namespace app
