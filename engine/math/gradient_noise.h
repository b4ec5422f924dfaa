#pragma once

namespace engine {

// Smooth 2D gradient noise (the improved lattice form with a fixed permutation), so the same point
// always gives the same value on every machine. Values lie in [0, 1] and are 0.5 at lattice points.
class GradientNoise {
public:
    static float Sample2D(float x, float y);
};

}  // namespace engine
