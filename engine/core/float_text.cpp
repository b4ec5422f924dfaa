#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

std::string ShortestFloatTextByPrintf(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";

    // The fewest significant digits that read back as the same float; nine always do.
    char sci[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }

    // sci is "[-]d[.ddd]e±XX": take its digits and exponent to build the fixed form too.
    std::string text(sci);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            // A whole number in fixed form shows every digit of its exact value, not padding zeros.
            char whole[64];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else {
            fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return sign + (fixed.size() <= text.size() ? fixed : text);
}

std::string ShortestFloatText(float value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    return ShortestFloatTextByPrintf(value);
#else
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#endif
}

bool ParseFloatTextByStrtof(std::string_view text, float& out) {
    // strtof also takes what from_chars refuses: space and '+' in front, hexadecimal, the locale's
    // decimal mark; the text is checked for from_chars's own grammar first.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::string_view body = text.substr(i);
    const auto startsWith = [&](const char* word) {
        const size_t n = std::strlen(word);
        if (body.size() < n) return false;
        for (size_t k = 0; k < n; ++k)
            if ((body[k] | 0x20) != word[k]) return false;
        return true;
    };
    if (body.empty()) return false;
    if (startsWith("inf") || startsWith("nan")) {
        // strtof reads the same words from_chars does: inf, infinity, nan, nan(chars).
    } else {
        const char c = body[0];
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
        if (body.size() > 1 && body[0] == '0' && (body[1] | 0x20) == 'x') {
            out = 0.0f;  // from_chars reads the "0" alone, which leaves text unread
            return false;
        }
        for (const char d : body)
            if (!((d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-')) return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE && (std::isinf(value) || value == 0.0f)) return false;
    out = value;
    return true;
}

bool ParseFloatText(std::string_view text, float& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    return ParseFloatTextByStrtof(text, out);
#else
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#endif
}

}  // namespace engine
