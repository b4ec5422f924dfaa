#pragma once

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen during one frame. Positions are pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;  // small and stable while the finger is down; freed ids are reused
    Vector2 position;
    Vector2 deltaPosition;   // since the previous frame; zero in the frame the touch began
    float deltaTime = 0.0f;  // unscaled seconds since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // The UI took this touch when it went down (it began on an overlay, a panel or a button) and
    // keeps it for its whole life: game input does not hear it. See Input::SetUiCaptureTest.
    bool capturedByUi = false;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

// What a touch source reports: a finger went down, moved, lifted, or the platform took it away.
struct TouchEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int fingerId = 0;
    Vector2 position;
};

}  // namespace engine
