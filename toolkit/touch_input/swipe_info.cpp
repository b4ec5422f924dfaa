/*
 * Records one swipe from its start to its release and classifies it by angle into four directions.
 * Start and End set the flags so that only one of started and ended holds, and Cancel clears both.
 */
#include "toolkit/touch_input/swipe_info.h"

namespace DrovaneTools::TouchInput {

using engine::Vector2;

void SwipeInfo::Start(int id_, Vector2 pos) {
    id = id_;
    start = pos;
    started = true;
    ended = false;
    cancelled = false;
}

void SwipeInfo::End(Vector2 pos) {
    started = false;
    ended = true;
    end = pos;
    // The order matters: angle and length read the end point just set, and direction reads the
    // angle.
    angle = Angle();
    length = Length();
    direction = DirectionOf(angle);
}

void SwipeInfo::Cancel() {
    started = false;
    ended = false;
    cancelled = true;
    start = end = Vector2::zero;
    angle = 0.0f;
}

float SwipeInfo::Angle() const {
    const Vector2 d = end - start;
    if (d.sqrMagnitude() == 0.0f) return 0.0f;
    // Unsigned, so leftward drags are mirrored: straight left gives 90 and becomes 270.
    const float a = Vector2::Angle(d, Vector2::up);
    const float clockwise = end.x < start.x ? 360.0f - a : a;
    // Rounding can turn a tiny leftward tilt into exactly 360, which wraps to 0.
    return clockwise >= 360.0f ? 0.0f : clockwise;
}

SwipeInfo::Direction SwipeInfo::DirectionOf(float a) {
    // UP spans the wrap, so 350 and 10 both match; 45 itself is already RIGHT.
    if (a >= 315.0f || a < 45.0f) return Direction::UP;
    if (a < 135.0f) return Direction::RIGHT;
    if (a < 225.0f) return Direction::DOWN;
    return Direction::LEFT;
}

const char* ToString(SwipeInfo::Direction direction) {
    switch (direction) {
        case SwipeInfo::Direction::UP:
            return "UP";
        case SwipeInfo::Direction::RIGHT:
            return "RIGHT";
        case SwipeInfo::Direction::DOWN:
            return "DOWN";
        case SwipeInfo::Direction::LEFT:
            return "LEFT";
    }
    return "UP";
}

}  // namespace DrovaneTools::TouchInput
