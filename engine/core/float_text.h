#pragma once

#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as the same float ("0.1", "600.5", "1e+10"), in the
// form std::to_chars chooses: fixed or scientific, whichever is shorter, fixed on a tie.
std::string ShortestFloatText(float value);

// The same text built from printf and strtof alone, for standard libraries without a float
// std::to_chars (the web toolchain's). ShortestFloatText uses it there; tests compare the two.
std::string ShortestFloatTextByPrintf(float value);

// Reads a float as std::from_chars does (the general format, the whole text, no leading '+' or
// space, no hexadecimal): false when the text is not one or lies outside a float's range.
bool ParseFloatText(std::string_view text, float& out);
// The same from strtof alone, for standard libraries without a float std::from_chars.
bool ParseFloatTextByStrtof(std::string_view text, float& out);

}  // namespace engine
