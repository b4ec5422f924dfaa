#pragma once

#include "engine/math/vector2.h"

namespace DrovaneTools::TouchInput {

// One finger that is down, as the touch manager tracks it.
class FingerTouch {
public:
    int id = 0;
    engine::Vector2 current;
    engine::Vector2 previous;
    engine::Vector2 start;
    float holdDuration = 0.0f;
    bool isOverUI = false;

    engine::Vector2 delta() const { return current - previous; }
    engine::Vector2 diff() const { return current - start; }
};

}  // namespace DrovaneTools::TouchInput
