/*
 * Draws every random number from one static state of four 32-bit words. InitState spreads a 64-bit
 * seed over the words, NextU32 advances them, and the ranges, floats and circle points are built
 * on NextU32, so equal states followed by equal calls give equal results. Fixed starting words
 * serve until a state is set.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {

struct Generator {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
    uint64_t seed = 0;
};

Generator& Gen() {
    static Generator gen;
    return gen;
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Generator& g = Gen();
    g.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g.s[0] = static_cast<uint32_t>(a);
    g.s[1] = static_cast<uint32_t>(a >> 32);
    g.s[2] = static_cast<uint32_t>(b);
    g.s[3] = static_cast<uint32_t>(b >> 32);
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;  // the all-zero state is a fixed point
}

uint64_t Random::Seed() {
    return Gen().seed;
}

uint32_t Random::NextU32() {
    uint32_t* s = Gen().s;
    // Both result and t must read s[1] before the steps below change it.
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can exceed what an int holds.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps the draw unbiased for spans that do not divide 2^32.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // For a span of 10, 2^32 % 10 is 6, so the 6 highest draws are thrown away and each remainder
    // is equally likely.
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    const float r = min + (max - min) * t;
    // Guard the ends against rounding so that the range is exactly inclusive.
    if (t >= 1.0f) return max;
    if (min <= max) return r < min ? min : (r > max ? max : r);
    // Handles min above max: the draw then runs downwards, so the clamps are mirrored.
    return r > min ? min : (r < max ? max : r);
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        // About 21% of the square's points miss the circle and are drawn again, so the number of
        // draws varies between calls.
        if (x * x + y * y <= 1.0f) return Vector2(x, y);
    }
}

Random::State Random::GetState() {
    State st;
    for (int i = 0; i < 4; ++i)
        st.s[i] = Gen().s[i];
    return st;
}

void Random::SetState(const State& state) {
    // Restores the words alone; Seed() still reports the value last given to InitState, or 0.
    for (int i = 0; i < 4; ++i)
        Gen().s[i] = state.s[i];
}

}  // namespace engine
