#pragma once

#include <cstdint>

namespace engine {

// Keys of a desktop keyboard that tools listen for (function keys and Escape); typed text goes
// through the UI's text input instead.
enum class Key : uint8_t { F1 = 0, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Escape, Count };

}  // namespace engine
