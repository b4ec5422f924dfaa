/*
 * Derives pinch and turn from two touches and leaves the results in static fields shared by all
 * callers. Last frame's positions are not stored but recovered by subtracting each touch's
 * movement.
 */
#include "toolkit/touch_input/pinch_detector.h"

#include <cmath>

#include "engine/input/input.h"

namespace DrovaneTools::TouchInput {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

float PinchDetector::Angle(Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    if (d.sqrMagnitude() == 0.0f) return 0.0f;
    // This angle is unsigned, 0 to 180, so a second point below the first is mirrored: straight
    // down gives 90 and becomes 270.
    const float angle = Vector2::Angle(d, Vector2::right);
    return b.y < a.y ? 360.0f - angle : angle;
}

void PinchDetector::CalculatePinch() {
    pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0.0f;
    if (Input::touchCount() != 2) return;
    const engine::Touch& t0 = Input::GetTouch(0);
    const engine::Touch& t1 = Input::GetTouch(1);
    if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) return;
    Calculate(t0.position, t0.deltaPosition, t1.position, t1.deltaPosition);
}

void PinchDetector::Calculate(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1) {
    pinchDistance = (p1 - p0).magnitude();
    // With one finger still at (0, 0) and the other moved by (10, 0) to (100, 0), this is 100 - 90
    // = 10.
    pinchDistanceDelta = pinchDistance - ((p1 - d1) - (p0 - d0)).magnitude();
    if (std::fabs(pinchDistanceDelta) <= minPinchDistance) pinchDistance = pinchDistanceDelta = 0.0f;

    turnAngle = Angle(p0, p1);
    // Shortest signed turn from last frame's angle, in (-180, 180].
    float delta = std::fmod(turnAngle - Angle(p0 - d0, p1 - d1), 360.0f);
    // Crossing +x would look like almost a full turn: from 350 to 10 degrees is -340, corrected
    // below to 20.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    turnAngleDelta = delta;
    if (std::fabs(turnAngleDelta) > minTurnAngle)
        turnAngleDelta *= pinchTurnRatio;
    else
        turnAngleDelta = turnAngle = 0.0f;
}

}  // namespace DrovaneTools::TouchInput
