#pragma once

#include <string>

namespace DrovaneTools {

// A new random GUID in its 36-character text form: lower-case hexadecimal digits in groups of 8, 4,
// 4, 4 and 12 joined by hyphens (version 4). Drawn from the system's entropy, not the game's seeded
// generator, so that ids differ between reproducible runs and draws stay as the game expects.
std::string NewGuid();

}  // namespace DrovaneTools
