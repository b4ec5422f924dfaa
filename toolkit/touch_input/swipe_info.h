#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/type_name.h"

namespace DrovaneTools::TouchInput {

// The one swipe the touch manager follows: started at a finger's down, judged at its release.
class SwipeInfo {
public:
    enum class Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

    int id = 0;
    engine::Vector2 start;
    engine::Vector2 end;
    float angle = 0.0f;   // degrees clockwise from screen up, [0, 360)
    float length = 0.0f;  // pixels
    Direction direction = Direction::UP;
    bool started = false;
    bool ended = false;
    bool cancelled = false;

    void Start(int id_, engine::Vector2 pos);
    void End(engine::Vector2 pos);
    void Cancel();

    float Angle() const;
    float Length() const { return (end - start).magnitude(); }
    static Direction DirectionOf(float angle);
};

const char* ToString(SwipeInfo::Direction direction);

}  // namespace DrovaneTools::TouchInput

SY_NESTED_TYPE_NAME(DrovaneTools::TouchInput::SwipeInfo::Direction,
                    "DrovaneTools.TouchInput.SwipeInfo+Direction");
