#pragma once

#include <vector>

#include "engine/input/touch.h"

namespace engine {

// Where touches come from: the desktop window (SDL), a phone, or a script in tests and the bot.
class ITouchSource {
public:
    virtual ~ITouchSource() = default;
    // Appends the events that arrived since the last call, oldest first. Called once per frame.
    virtual void Poll(std::vector<TouchEvent>& out) = 0;
    // The game asks for the cursor to be locked (desktop) or released; sources without one ignore it.
    virtual void SetCursorLocked(bool /*locked*/) {}
};

}  // namespace engine
