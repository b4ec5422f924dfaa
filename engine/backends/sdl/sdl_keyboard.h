#pragma once

union SDL_Event;

namespace engine {

// Passes presses of the keys tools listen for (function keys, Escape) from SDL to Input. Held
// keys repeat in SDL; only the first press counts.
class SdlKeyboard {
public:
    // True when the event was such a press.
    static bool HandleEvent(const SDL_Event& event);
};

}  // namespace engine
