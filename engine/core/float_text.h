#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back as the same float ("0.1", "600.5", "1e+10"), in the
// form std::to_chars chooses: fixed or scientific, whichever is shorter, fixed on a tie.
std::string ShortestFloatText(float value);

// The same text built from printf and strtof alone, for standard libraries without a float
// std::to_chars (the web toolchain's). ShortestFloatText uses it there; tests compare the two.
std::string ShortestFloatTextByPrintf(float value);

}  // namespace engine
