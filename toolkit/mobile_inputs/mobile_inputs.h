#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/world_local.h"

namespace DrovaneTools::MobileInputs {

// The first finger on the screen as three flags and a position, for code that wants "is the
// screen being touched, and where" without the gesture manager. The owner advances it once a
// frame with Tick(); the state is kept per World.
class MobileInputs {
public:
    static inline engine::WorldLocal<bool> down{false};  // the pointer went down this frame
    static inline engine::WorldLocal<bool> hold{false};  // down this frame, the frame it went down too
    static inline engine::WorldLocal<bool> up{false};    // released this frame
    static inline engine::WorldLocal<engine::Vector2>
        position;  // pixels, bottom-left origin; zero with no touch

    // Reads the first touch of this frame's touch list. A cancelled touch (the platform took the
    // finger away) counts as a release, so whoever waits for one is not left holding forever.
    static void Tick();
};

}  // namespace DrovaneTools::MobileInputs
