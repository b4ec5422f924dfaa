/*
 * Rebuilds the shared touch state from scratch on each tick, reading only the first entry of the
 * touch list.
 */
#include "toolkit/mobile_inputs/mobile_inputs.h"

#include "engine/input/input.h"

namespace DrovaneTools::MobileInputs {

void MobileInputs::Tick() {
    // Cleared up front so that down and up last for a single tick and a frame without touches
    // reports nothing.
    down = false;
    hold = false;
    up = false;
    position = engine::Vector2();
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            up = true;
            break;
        case engine::TouchPhase::Began:
            down = true;
            hold = true;
            break;
        default:
            // Phases other than a start or an end mean that the finger is still on the screen.
            hold = true;
            break;
    }
    // Also set on release, so the frame that reports up still tells where the finger was.
    position = touch.position;
}

}  // namespace DrovaneTools::MobileInputs
