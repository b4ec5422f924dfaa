// The transcendental functions of Mathf. Each is worked in double from operations that IEEE 754
// defines to the last bit (+ - * / sqrt, floor, integer and float conversions), never through the
// C library, whose sinf, atan2f, exp2f... round differently from one platform to the next (glibc
// and the web build's musl disagree in the last bit often enough to change a seeded game). Double
// carries about 29 bits more than a float result needs, so rounding the double to float gives the
// correctly rounded float except when the exact value lies within 2^-50 ulp of a halfway point.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/math/mathf.h"

namespace engine {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLog2E = 1.4426950408889634;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

uint64_t Bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}
double FromBits(uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
bool IsNaN(float f) {
    return std::isnan(f);
}
bool SignBit(float f) {
    return std::signbit(f);
}
float Abs(float f) {
    return std::fabs(f);
}
// 2^k for k in the normal double range.
double Pow2(int k) {
    return FromBits(static_cast<uint64_t>(k + 1023) << 52);
}

// ---- Reduction of an angle to [-pi/4, pi/4] plus a quadrant ----

// pi/2 as three parts: the first two have 33 significant bits, so their products with a quadrant
// count below 2^19 are exact (Cody and Waite's reduction).
constexpr double kHalfPi1 = 1.5707963267341256;    // 0x1.921fb544p+0
constexpr double kHalfPi2 = 6.077100506303966e-11;  // 0x1.0b4611a6p-34
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr float kCodyWaiteLimit = 524288.0f;  // 2^19

// The binary digits of 2/pi after the point, 32 to a word: enough for every float exponent.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                       0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

struct Reduced {
    double r;      // in [-pi/4, pi/4] (a hair more after rounding)
    unsigned q;    // the quadrant: the angle is r + q * pi/2 modulo 2 pi
};

// 64 bits of a little-endian number of 32-bit limbs, from bit `at` up; bits below 0 read as zero.
uint64_t Window(const uint32_t* limbs, int count, int at) {
    uint64_t out = 0;
    for (int i = 0; i < 64; ++i) {
        const int bit = at + i;
        if (bit < 0 || bit >= count * 32) continue;
        out |= static_cast<uint64_t>((limbs[bit / 32] >> (bit % 32)) & 1u) << i;
    }
    return out;
}

// Payne and Hanek's reduction for a positive finite a of at least 2^19: a * 2/pi worked exactly
// with the digits of 2/pi that can reach its last two integer bits and 128 bits of fraction.
Reduced ReduceLarge(float a) {
    const uint32_t bits = Bits(a);
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 150;  // a = m * 2^e
    const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
    // Words whose product with m * 2^e is a multiple of 4 leave the quadrant and fraction alone.
    const int skip = e >= 2 ? (e - 2) / 32 : 0;
    // P = m * (five words of 2/pi from `skip` on), least significant limb first.
    uint32_t p[6] = {};
    uint64_t carry = 0;
    for (int k = 4; k >= 0; --k) {
        const uint64_t t = m * kTwoOverPiBits[skip + k] + carry;
        p[4 - k] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    p[5] = static_cast<uint32_t>(carry);
    // a * 2/pi = P * 2^(e - 32 * (skip + 5)): the binary point lies `point` bits up in P.
    const int point = 32 * (skip + 5) - e;
    const unsigned q = static_cast<unsigned>(Window(p, 6, point) & 3u);
    uint64_t hi = Window(p, 6, point - 64);
    uint64_t lo = Window(p, 6, point - 128);
    Reduced out{0.0, q};
    bool negative = false;
    if (hi >> 63) {
        // Past a half: measure from the next quadrant, as the negative of 1 - fraction.
        negative = true;
        out.q = (q + 1) & 3u;
        lo = ~lo + 1;
        hi = ~hi + (lo == 0 ? 1 : 0);
    }
    const double fraction = static_cast<double>(hi) * 0x1p-64 + static_cast<double>(lo) * 0x1p-128;
    out.r = (negative ? -fraction : fraction) * kHalfPi;
    return out;
}

// For a positive finite a.
Reduced Reduce(float a) {
    if (a < kCodyWaiteLimit) {
        const double x = a;
        const double k = std::floor(x * kTwoOverPi + 0.5);
        const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
        return {r, static_cast<unsigned>(static_cast<int64_t>(k) & 3)};
    }
    return ReduceLarge(a);
}

// Horner's scheme, lowest coefficient first.
template <size_t N>
double Poly(double z, const double (&c)[N]) {
    double p = c[N - 1];
    for (size_t i = N - 1; i-- > 0;)
        p = c[i] + z * p;
    return p;
}

// Taylor series on |r| <= pi/4: the first left-out terms are below 1e-19 of the result.
// (-1)^n / (2n + 1)! for n = 1..8, and (-1)^n / (2n)! for n = 1..9.
constexpr double kSinTerms[] = {-0.16666666666666666,   0.008333333333333333,  -0.0001984126984126984,
                                2.7557319223985893e-06, -2.505210838544172e-08, 1.6059043836821613e-10,
                                -7.647163731819816e-13, 2.8114572543455206e-15};
constexpr double kCosTerms[] = {-0.5,
                                0.041666666666666664,
                                -0.001388888888888889,
                                2.48015873015873e-05,
                                -2.755731922398589e-07,
                                2.08767569878681e-09,
                                -1.1470745597729725e-11,
                                4.779477332387385e-14,
                                -1.5619206968586225e-16};
double SinKernel(double r) {
    const double z = r * r;
    return r + r * z * Poly(z, kSinTerms);
}
double CosKernel(double r) {
    return 1.0 + r * r * Poly(r * r, kCosTerms);
}

// atan on [0, 1]: three halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring t below
// tan(pi/32) < 0.099, where the series' first left-out term is below 1e-20 of the result.
// (-1)^n / (2n + 1) for n = 1..8.
constexpr double kAtanTerms[] = {-0.3333333333333333,  0.2,
                                 -0.14285714285714285, 0.1111111111111111,
                                 -0.09090909090909091, 0.07692307692307693,
                                 -0.06666666666666667, 0.058823529411764705};
double AtanKernel(double t) {
    for (int i = 0; i < 3; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    return 8.0 * (t + t * (t * t) * Poly(t * t, kAtanTerms));
}

// atan(n / d) for 0 <= n, d (not both zero), in [0, pi/2].
double AtanRatio(double n, double d) {
    return n <= d ? AtanKernel(n / d) : kHalfPi - AtanKernel(d / n);
}

// e^r on |r| <= 0.35: the series' first left-out term is below 1e-19. 1 / n! for n = 2..14.
constexpr double kExpTerms[] = {0.5,
                                0.16666666666666666,
                                0.041666666666666664,
                                0.008333333333333333,
                                0.001388888888888889,
                                0.0001984126984126984,
                                2.48015873015873e-05,
                                2.7557319223985893e-06,
                                2.755731922398589e-07,
                                2.505210838544172e-08,
                                2.08767569878681e-09,
                                1.6059043836821613e-10,
                                1.1470745597729725e-11};
double ExpKernel(double r) {
    return 1.0 + r + r * r * Poly(r, kExpTerms);
}

// 1 / (2n + 1) for n = 0..11: ln m = 2 s (1 + s^2/3 + s^4/5 + ...).
constexpr double kAtanhTerms[] = {1.0,
                                  0.3333333333333333,
                                  0.2,
                                  0.14285714285714285,
                                  0.1111111111111111,
                                  0.09090909090909091,
                                  0.07692307692307693,
                                  0.06666666666666667,
                                  0.058823529411764705,
                                  0.05263157894736842,
                                  0.047619047619047616,
                                  0.043478260869565216};

}  // namespace

float Mathf::Sin(float radians) {
    if (IsNaN(radians) || Abs(radians) == Infinity) return kNaN;
    // Below 2^-12, x^3/6 is under half an ulp of x: x itself, which keeps -0 and the denormals.
    if (Abs(radians) < 0x1p-12f) return radians;
    const Reduced red = Reduce(Abs(radians));
    double v = (red.q & 1u) ? CosKernel(red.r) : SinKernel(red.r);
    if (red.q & 2u) v = -v;
    return static_cast<float>(radians < 0.0f ? -v : v);
}

float Mathf::Cos(float radians) {
    if (IsNaN(radians) || Abs(radians) == Infinity) return kNaN;
    const Reduced red = Reduce(Abs(radians));
    double v = (red.q & 1u) ? -SinKernel(red.r) : CosKernel(red.r);
    if (red.q & 2u) v = -v;
    return static_cast<float>(v);
}

void Mathf::SinCos(float radians, float& sin, float& cos) {
    if (IsNaN(radians) || Abs(radians) == Infinity) {
        sin = cos = kNaN;
        return;
    }
    const Reduced red = Reduce(Abs(radians));
    const double s = SinKernel(red.r), c = CosKernel(red.r);
    double vs = (red.q & 1u) ? c : s;
    double vc = (red.q & 1u) ? -s : c;
    if (red.q & 2u) {
        vs = -vs;
        vc = -vc;
    }
    sin = Abs(radians) < 0x1p-12f ? radians : static_cast<float>(radians < 0.0f ? -vs : vs);
    cos = static_cast<float>(vc);
}

float Mathf::Tan(float radians) {
    if (IsNaN(radians) || Abs(radians) == Infinity) return kNaN;
    // Below 2^-12, x^3/3 is under half an ulp of x.
    if (Abs(radians) < 0x1p-12f) return radians;
    const Reduced red = Reduce(Abs(radians));
    const double s = SinKernel(red.r), c = CosKernel(red.r);
    const double v = (red.q & 1u) ? -c / s : s / c;
    return static_cast<float>(radians < 0.0f ? -v : v);
}

float Mathf::Acos(float f) {
    if (IsNaN(f) || f > 1.0f || f < -1.0f) return kNaN;
    if (f == -1.0f) return static_cast<float>(kPi);
    // acos x = 2 atan(sqrt((1 - x) / (1 + x))); both factors are exact in double for a float x.
    const double x = f;
    return static_cast<float>(2.0 * AtanRatio(std::sqrt(1.0 - x), std::sqrt(1.0 + x)));
}

float Mathf::Atan2(float y, float x) {
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    const double ay = Abs(y), ax = Abs(x);
    double a;
    if (ay == 0.0) {
        a = SignBit(x) ? kPi : 0.0;
    } else if (ax == 0.0) {
        a = kHalfPi;
    } else if (ax == Infinity) {
        a = ay == Infinity ? (SignBit(x) ? 3.0 * kPi / 4.0 : kPi / 4.0) : (SignBit(x) ? kPi : 0.0);
    } else if (ay == Infinity) {
        a = kHalfPi;
    } else {
        a = AtanRatio(ay, ax);
        if (SignBit(x)) a = kPi - a;
    }
    return static_cast<float>(SignBit(y) ? -a : a);
}

float Mathf::Exp(float f) {
    if (IsNaN(f)) return f;
    // Past these e^f rounds to the float infinity or to zero.
    if (f > 89.0f) return Infinity;
    if (f < -104.0f) return 0.0f;
    const double x = f;
    // e^x = 2^k e^r with r = x - k ln 2; ln 2 in two parts so that k * kLn2Hi is exact.
    constexpr double kLn2Hi = 0.6931471805592082;  // 0x1.62e42fefa2p-1
    constexpr double kLn2Lo = 7.371002565167799e-13;
    const double k = std::floor(x * kLog2E + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    return static_cast<float>(ExpKernel(r) * Pow2(static_cast<int>(k)));
}

float Mathf::Exp2(float f) {
    if (IsNaN(f)) return f;
    if (f >= 128.0f) return Infinity;
    if (f < -150.0f) return 0.0f;
    // 2^x = 2^k e^(r ln 2); r = x - k is exact, so whole powers of two come out exact.
    const double x = f;
    const double k = std::floor(x + 0.5);
    return static_cast<float>(ExpKernel((x - k) * kLn2) * Pow2(static_cast<int>(k)));
}

float Mathf::Log2(float f) {
    if (IsNaN(f) || f < 0.0f) return kNaN;
    if (f == 0.0f) return -Infinity;
    if (f == Infinity) return f;
    // f = m 2^e with m in [sqrt(1/2), sqrt(2)); a float denormal is a normal double.
    const uint64_t bits = Bits(static_cast<double>(f));
    int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    double m = FromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172: the series' first left-out term is
    // below 1e-18 of the result.
    const double s = (m - 1.0) / (m + 1.0);
    const double ln = 2.0 * s * Poly(s * s, kAtanhTerms);
    return static_cast<float>(e + ln * kLog2E);
}

float Mathf::Hypot(float x, float y) {
    if (Abs(x) == Infinity || Abs(y) == Infinity) return Infinity;
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    // Squares of floats are exact in double and their sum cannot overflow it.
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace engine
