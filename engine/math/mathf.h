#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers shared by the vector, rotation and gameplay code. Angles are in degrees unless a
// name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive (denormal) float.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr int Clamp(int value, int lo, int hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 for an empty range.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return to * t + from * (1.0f - t);
    }

    // The transcendental functions, in radians. They give the same bits on every platform: the C
    // libraries of the desktop and the web build round sinf, atan2f, exp2f... differently, and what
    // they compute feeds the game's state, which a seed must repeat everywhere. Each result is within
    // one ulp of the exact value and is the correctly rounded float for all but a handful of inputs
    // in a million; NaN, the infinities and signed zeros come out as the C functions give them.
    // Game code calls these, never std::sin and its kind.
    static float Sin(float radians);
    static float Cos(float radians);
    static void SinCos(float radians, float& sin, float& cos);  // one argument reduction for both
    static float Tan(float radians);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Exp(float f);
    static float Exp2(float f);
    static float Log2(float f);
    static float Hypot(float x, float y);  // sqrt(x^2 + y^2) without overflow

    // Returns 1 for zero so that a direction taken from a resting value is never null.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // Halves round to the even neighbour, independently of the FPU rounding mode.
    static float Round(float f) {
        float lower = std::floor(f);
        float diff = f - lower;
        if (diff > 0.5f) return lower + 1.0f;
        if (diff < 0.5f) return lower;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

    // Critically damped spring towards target that never overshoots it. Pass Infinity as maxSpeed
    // for an unlimited speed.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    // Deterministic 2D gradient noise in [0, 1]; 0.5 on every integer lattice point.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
