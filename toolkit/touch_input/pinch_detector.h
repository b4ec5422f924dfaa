#pragma once

#include "engine/math/vector2.h"

namespace DrovaneTools::TouchInput {

// Measures two-finger pinch and turn from this frame's touches.
class PinchDetector {
public:
    static constexpr float pinchTurnRatio = 1.5707964f;  // pi / 2
    static constexpr float minTurnAngle = 0.1f;
    static constexpr float minPinchDistance = 0.1f;

    static inline float pinchDistance = 0.0f;
    static inline float pinchDistanceDelta = 0.0f;
    static inline float turnAngle = 0.0f;
    static inline float turnAngleDelta = 0.0f;

    // Reads the platform's touch list; results are zero unless exactly two fingers are down and at
    // least one of them moved this frame.
    static void CalculatePinch();
    // The same measurement from explicit positions and their movement since the last frame.
    static void Calculate(engine::Vector2 p0, engine::Vector2 d0, engine::Vector2 p1, engine::Vector2 d1);
    // Degrees between b - a and +x, counter-clockwise in [0, 360); 0 for a zero-length vector.
    static float Angle(engine::Vector2 a, engine::Vector2 b);
};

}  // namespace DrovaneTools::TouchInput
