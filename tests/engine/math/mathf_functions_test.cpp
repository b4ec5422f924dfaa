#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/math/mathf.h"
#include "support/bits.h"

// Mathf's sin, atan2, exp2... must give the same bits in every build (the desktop, the web build
// under node): a seeded game repeats itself only if they do. These tests run in both.

namespace engine {
namespace {

using sy_test::BitCast;

enum class Fn { Sin, Cos, Tan, Acos, Atan2, Exp, Exp2, Log2, Hypot };

float Mine(Fn fn, float a, float b) {
    switch (fn) {
        case Fn::Sin: return Mathf::Sin(a);
        case Fn::Cos: return Mathf::Cos(a);
        case Fn::Tan: return Mathf::Tan(a);
        case Fn::Acos: return Mathf::Acos(a);
        case Fn::Atan2: return Mathf::Atan2(a, b);
        case Fn::Exp: return Mathf::Exp(a);
        case Fn::Exp2: return Mathf::Exp2(a);
        case Fn::Log2: return Mathf::Log2(a);
        case Fn::Hypot: return Mathf::Hypot(a, b);
    }
    return 0.0f;
}

// The C library's double function rounded to float: within a double ulp of the exact value, so
// this is the correctly rounded float for all but the rarest inputs.
float Reference(Fn fn, float a, float b) {
    const double x = a, y = b;
    switch (fn) {
        case Fn::Sin: return static_cast<float>(std::sin(x));
        case Fn::Cos: return static_cast<float>(std::cos(x));
        case Fn::Tan: return static_cast<float>(std::tan(x));
        case Fn::Acos: return static_cast<float>(std::acos(x));
        case Fn::Atan2: return static_cast<float>(std::atan2(x, y));
        case Fn::Exp: return static_cast<float>(std::exp(x));
        case Fn::Exp2: return static_cast<float>(std::exp2(x));
        case Fn::Log2: return static_cast<float>(std::log2(x));
        case Fn::Hypot: return static_cast<float>(std::hypot(x, y));
    }
    return 0.0f;
}

// The C library's float function, for the values whose results C fixes exactly.
float CFloat(Fn fn, float a, float b) {
    switch (fn) {
        case Fn::Sin: return std::sin(a);
        case Fn::Cos: return std::cos(a);
        case Fn::Tan: return std::tan(a);
        case Fn::Acos: return std::acos(a);
        case Fn::Atan2: return std::atan2(a, b);
        case Fn::Exp: return std::exp(a);
        case Fn::Exp2: return std::exp2(a);
        case Fn::Log2: return std::log2(a);
        case Fn::Hypot: return std::hypot(a, b);
    }
    return 0.0f;
}

const char* Name(Fn fn) {
    constexpr const char* kNames[] = {"Sin", "Cos", "Tan", "Acos", "Atan2", "Exp", "Exp2", "Log2", "Hypot"};
    return kNames[static_cast<int>(fn)];
}

// Floats ordered as integers, so that neighbours are one apart across zero too.
int64_t Ordinal(float f) {
    const int32_t i = BitCast<int32_t>(f);
    return i < 0 ? -static_cast<int64_t>(i & 0x7FFFFFFF) : i;
}
int64_t UlpsApart(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : INT64_MAX;
    return std::llabs(Ordinal(a) - Ordinal(b));
}

// Expected bits, fixed: inputs near a rounding boundary and inputs where the desktop's C library
// rounds its float function differently from the exact value (each checked against the exact value
// at 400 bits of precision). A change of algorithm, compiler or contraction that moves a result in
// any build fails here.
TEST(MathfFunctionsTest, GiveTheSameBitsInEveryBuild) {
    struct Case {
        Fn fn;
        float a, b;
        float expected;
    };
    const Case cases[] = {
        {Fn::Sin, 0x1p+0f, 0, 0x1.aed548p-1f},
        {Fn::Sin, 0x1.921fb6p+0f, 0, 0x1p+0f},
        {Fn::Sin, 0x1.921fb6p+1f, 0, -0x1.777a5cp-24f},
        {Fn::Sin, 0x1.8b3bfp+5f, 0, -0x1.846bdcp-1f},
        {Fn::Sin, 0x1.3fd54p+2f, 0, -0x1.eb58b4p-1f},
        {Fn::Sin, -0x1.4a9af2p+5f, 0, 0x1.dd5abp-2f},
        {Fn::Sin, 0x1.47fa74p+5f, 0, -0x1.3f61a2p-3f},
        {Fn::Sin, 0x1.6p+4f, 0, -0x1.220a2ap-7f},
        {Fn::Sin, 0x1.e848p+19f, 0, -0x1.6664b2p-2f},
        {Fn::Sin, 0x1.2a05f2p+33f, 0, -0x1.f334c8p-2f},
        {Fn::Sin, 0x1.fffffep+127f, 0, -0x1.0b3366p-1f},
        {Fn::Sin, -0x1.5fp+40f, 0, -0x1.c4818cp-1f},
        {Fn::Cos, 0x1p+0f, 0, 0x1.14a28p-1f},
        {Fn::Cos, 0x1.921fb6p+0f, 0, -0x1.777a5cp-25f},
        {Fn::Cos, 0x1.2b7fcp+5f, 0, 0x1.ee900ep-1f},
        {Fn::Cos, -0x1.f3c748p+3f, 0, -0x1.fdeedap-1f},
        {Fn::Cos, -0x1.570d2cp+5f, 0, 0x1.cfb13ep-2f},
        {Fn::Cos, 0x1.d648cp+3f, 0, -0x1.0fa04cp-1f},
        {Fn::Cos, 0x1.fffffep+18f, 0, 0x1.fb30f6p-1f},
        {Fn::Cos, 0x1.2a05f2p+33f, 0, 0x1.bf098ap-1f},
        {Fn::Cos, 0x1.fffffep+127f, 0, 0x1.b4bf2cp-1f},
        {Fn::Tan, 0x1p-1f, 0, 0x1.17b4f6p-1f},
        {Fn::Tan, 0x1.921fb6p+0f, 0, -0x1.5d1494p+24f},
        {Fn::Tan, -0x1.31c7b2p+5f, 0, -0x1.2776f4p-1f},
        {Fn::Tan, 0x1.5251cp+0f, 0, 0x1.f6e3e6p+1f},
        {Fn::Tan, 0x1.73e1e8p+3f, 0, -0x1.62431ap+0f},
        {Fn::Tan, 0x1.cb6178p+4f, 0, 0x1.de48d6p-2f},
        {Fn::Tan, 0x1.3p+25f, 0, 0x1.e60d08p-3f},
        {Fn::Acos, 0.0f, 0, 0x1.921fb6p+0f},
        {Fn::Acos, 0x1p-1f, 0, 0x1.0c1524p+0f},
        {Fn::Acos, -0x1.a0b278p-2f, 0, 0x1.fd694cp+0f},
        {Fn::Acos, -0x1.df21b4p-1f, 0, 0x1.64029ap+1f},
        {Fn::Acos, -0x1.8ef2c4p-1f, 0, 0x1.3b6a32p+1f},
        {Fn::Acos, 0x1.71c94p-3f, 0, 0x1.63a54ap+0f},
        {Fn::Acos, 0x1.fffffep-1f, 0, 0x1.6a09e6p-12f},
        {Fn::Acos, -0x1.fffffep-1f, 0, 0x1.921464p+1f},
        {Fn::Exp, 0x1p+0f, 0, 0x1.5bf0a8p+1f},
        {Fn::Exp, -0x1.b3f43cp+3f, 0, 0x1.453cfp-20f},
        {Fn::Exp, -0x1.2c77b6p+4f, 0, 0x1.e02328p-28f},
        {Fn::Exp, 0x1.2d7a8p+1f, 0, 0x1.515256p+3f},
        {Fn::Exp, 0x1.18757p+2f, 0, 0x1.400b9p+6f},
        {Fn::Exp, 0x1.da95dp+3f, 0, 0x1.50eep+21f},
        {Fn::Exp, 0x1.62e42ep+6f, 0, 0x1.ffff08p+127f},
        {Fn::Exp, -0x1.9fe368p+6f, 0, 0x1p-149f},
        {Fn::Exp2, 0x1.8p+0f, 0, 0x1.6a09e6p+1f},
        {Fn::Exp2, -0x1.132d8ep+4f, 0, 0x1.be25dcp-18f},
        {Fn::Exp2, -0x1.4cb638p+2f, 0, 0x1.be25dcp-6f},
        {Fn::Exp2, -0x1.ec088p-2f, 0, 0x1.6ef70cp-1f},
        {Fn::Exp2, 0x1.77c4b8p+3f, 0, 0x1.ac6282p+11f},
        {Fn::Exp2, -0x1.254bep+0f, 0, 0x1.ced236p-2f},
        {Fn::Exp2, -0x1.2a8p+7f, 0, 0x1p-149f},
        {Fn::Log2, 0x1.8p+1f, 0, 0x1.95c01ap+0f},
        {Fn::Log2, 0x1.ff800cp+9f, 0, 0x1.3ff476p+3f},
        {Fn::Log2, 0x1.5b2c84p+11f, 0, 0x1.6e1082p+3f},
        {Fn::Log2, 0x1.c5bd88p+11f, 0, 0x1.7a6c52p+3f},
        {Fn::Log2, 0x1.64d8c4p+11f, 0, 0x1.6f5548p+3f},
        {Fn::Log2, 0x1.292552p+6f, 0, 0x1.8dc302p+2f},
        {Fn::Log2, 0x1.fffffep-1f, 0, -0x1.715478p-24f},
        {Fn::Log2, 0x1p-149f, 0, -0x1.2ap+7f},
        {Fn::Log2, 0x1.fffffep+127f, 0, 0x1p+7f},
        {Fn::Atan2, 0x1p+0f, 0x1p+0f, 0x1.921fb6p-1f},
        {Fn::Atan2, 0x1.251f7cp+3f, 0x1.eed4p-6f, 0x1.9147ap+0f},
        {Fn::Atan2, 0x1.877198p+2f, -0x1.77644ap+2f, 0x1.2ae9f4p+1f},
        {Fn::Atan2, 0x1.184b9cp+3f, -0x1.eb7edcp+2f, 0x1.2532dap+1f},
        {Fn::Atan2, -0x1.8p-3f, -0x1.4p+2f, -0x1.8d537cp+1f},
        {Fn::Atan2, 0x1p-149f, 0x1.fffffep+127f, 0.0f},
        {Fn::Hypot, -0x1.30be5p+3f, -0x1.1e0238p+2f, 0x1.50a0e8p+3f},
        {Fn::Hypot, -0x1.19679ep+2f, 0x1.79413p+0f, 0x1.28c9fap+2f},
        {Fn::Hypot, 0x1.a67eep+2f, -0x1.03ded8p+3f, 0x1.4ee684p+3f},
        {Fn::Hypot, 0x1p-149f, 0x1p-149f, 0x1p-149f},
        // The hardest inputs of a search over every float in the game's ranges: the exact result
        // lies within a few double ulps of halfway between two floats, so these move first when the
        // arithmetic changes. Two of them come out one ulp from the correctly rounded float (the
        // acos of 0x1.04c444p-12 and the exp2 of 0x1.853a6ep-9): this table pins what this
        // implementation gives.
        {Fn::Sin, 0x1.9eab2ep-4f, 0, 0x1.9df5f2p-4f},
        {Fn::Sin, 0x1.e7061ep-2f, 0, 0x1.d4de8ap-2f},
        {Fn::Sin, 0x1.a88a5p+6f, 0, -0x1.41934ep-1f},
        {Fn::Sin, 0x1.e35bc6p+7f, 0, 0x1.c5b4acp-3f},
        {Fn::Cos, 0x1p-12f, 0, 0x1p+0f},
        {Fn::Cos, 0x1.a8872ap-11f, 0, 0x1.fffff6p-1f},
        {Fn::Cos, 0x1.20ffccp-7f, 0, 0x1.fffae8p-1f},
        {Fn::Cos, 0x1.6f1b7p+5f, 0, -0x1.50f40ep-2f},
        {Fn::Cos, 0x1.8f219cp+5f, 0, 0x1.dc9802p-1f},
        {Fn::Tan, 0x1.3240bcp-3f, 0, 0x1.348e66p-3f},
        {Fn::Tan, 0x1.02e9bap+2f, 0, 0x1.453662p+0f},
        {Fn::Tan, 0x1.ccfeb2p+2f, 0, 0x1.50191p+0f},
        {Fn::Acos, 0x1.04c444p-12f, 0, 0x1.920f68p+0f},
        {Fn::Acos, 0x1.d4921ep-11f, 0, 0x1.91e524p+0f},
        {Fn::Acos, 0x1.fa5036p-9f, 0, 0x1.91228ep+0f},
        {Fn::Acos, 0x1.145f36p-6f, 0, 0x1.8dce2cp+0f},
        {Fn::Exp, 0x1.fdff02p-17f, 0, 0x1.0001p+0f},
        {Fn::Exp, 0x1.747de2p-15f, 0, 0x1.0002eap+0f},
        {Fn::Exp, 0x1.cd3982p-14f, 0, 0x1.000734p+0f},
        {Fn::Exp, 0x1.8d7cb6p-12f, 0, 0x1.0018dap+0f},
        {Fn::Exp, 0x1.344e9cp-5f, 0, 0x1.09d174p+0f},
        {Fn::Exp, -0x1p-25f, 0, 0x1p+0f},
        {Fn::Exp, -0x1.c1c4b8p-10f, 0, 0x1.ff1f4ep-1f},
        {Fn::Exp, -0x1.e1dbe2p-8f, 0, 0x1.fc3fd2p-1f},
        {Fn::Exp, -0x1.d2259ap+3f, 0, 0x1.fa6636p-22f},
        {Fn::Exp, -0x1.65cf3p+6f, 0, 0x1.edb9cp-130f},
        {Fn::Exp2, 0x1.0f0af8p-11f, 0, 0x1.00177cp+0f},
        {Fn::Exp2, 0x1.853a6ep-9f, 0, 0x1.008708p+0f},
        {Fn::Exp2, 0x1.05535ap-7f, 0, 0x1.016b46p+0f},
        {Fn::Exp2, 0x1.9357c4p-4f, 0, 0x1.12156ap+0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.fn) << "(" << std::hexfloat << c.a << ", " << c.b << ")");
        EXPECT_EQ(BitCast<uint32_t>(Mine(c.fn, c.a, c.b)), BitCast<uint32_t>(c.expected));
    }
}

// A sweep against the C library's double functions: never more than one ulp off, and equal to the
// rounded double result nearly everywhere. Inputs cover the game's ranges (angles of a few turns,
// tween parameters, ratios) and, for the angles, bit patterns across the whole float range.
TEST(MathfFunctionsTest, AreAsAccurateAsTheCLibrary) {
    struct Range {
        Fn fn;
        float lo, hi;  // a; b sweeps the same range for the functions of two arguments
    };
    const Range ranges[] = {
        {Fn::Sin, -40.0f, 40.0f},   {Fn::Cos, -40.0f, 40.0f},   {Fn::Tan, -40.0f, 40.0f},
        {Fn::Acos, -1.0f, 1.0f},    {Fn::Atan2, -5.0f, 5.0f},   {Fn::Exp, -100.0f, 90.0f},
        {Fn::Exp2, -150.0f, 128.0f}, {Fn::Log2, 0.0f, 5000.0f}, {Fn::Hypot, -1e3f, 1e3f},
    };
    // A fixed walk (no seeded generator whose draws could differ between standard libraries).
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    const auto unit = [&next] { return static_cast<float>(next() >> 8) / 16777216.0f; };
    for (const Range& r : ranges) {
        SCOPED_TRACE(Name(r.fn));
        int sampled = 0, exact = 0;
        int64_t worst = 0;
        float worstAt = 0;
        const auto check = [&](float a, float b) {
            const int64_t apart = UlpsApart(Mine(r.fn, a, b), Reference(r.fn, a, b));
            ++sampled;
            if (apart == 0) ++exact;
            if (apart > worst) worst = apart, worstAt = a;
        };
        for (int i = 0; i < 20000; ++i) {
            const float a = r.lo + (r.hi - r.lo) * unit();
            check(a, r.lo + (r.hi - r.lo) * unit());
        }
        if (r.fn == Fn::Sin || r.fn == Fn::Cos || r.fn == Fn::Tan || r.fn == Fn::Atan2 || r.fn == Fn::Hypot) {
            // Every finite float is an argument these take.
            for (int i = 0; i < 20000; ++i) {
                const float a = BitCast<float>(next());
                const float b = BitCast<float>(next());
                if (std::isfinite(a) && std::isfinite(b)) check(a, b);
            }
        }
        EXPECT_LE(worst, 1) << "at " << std::hexfloat << worstAt;
        EXPECT_GE(exact, sampled - sampled / 10000) << exact << " of " << sampled << " exact";
    }
}

TEST(MathfFunctionsTest, SpecialValuesAsInC) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float pi = 0x1.921fb6p+1f, halfPi = 0x1.921fb6p+0f;
    struct Case {
        Fn fn;
        float a, b;
        float expected;  // compared by bits, so the sign of a zero counts; NaN matches any NaN
        bool everyCLibrary = true;  // whether the C libraries all give exactly this too
    };
    const Case cases[] = {
        {Fn::Sin, 0.0f, 0, 0.0f},
        {Fn::Sin, -0.0f, 0, -0.0f},
        {Fn::Sin, 0x1p-149f, 0, 0x1p-149f},
        {Fn::Sin, -0x1p-20f, 0, -0x1p-20f},
        {Fn::Sin, inf, 0, nan},
        {Fn::Sin, -inf, 0, nan},
        {Fn::Sin, nan, 0, nan},
        {Fn::Cos, 0.0f, 0, 1.0f},
        {Fn::Cos, -0.0f, 0, 1.0f},
        {Fn::Cos, inf, 0, nan},
        {Fn::Cos, nan, 0, nan},
        {Fn::Tan, -0.0f, 0, -0.0f},
        {Fn::Tan, inf, 0, nan},
        {Fn::Acos, 1.0f, 0, 0.0f},
        {Fn::Acos, -1.0f, 0, pi, false},  // musl's acosf gives the float below pi, inside [0, pi]
        {Fn::Acos, 0x1.000002p+0f, 0, nan},
        {Fn::Acos, -inf, 0, nan},
        {Fn::Acos, nan, 0, nan},
        {Fn::Atan2, 0.0f, 0.0f, 0.0f},
        {Fn::Atan2, -0.0f, 0.0f, -0.0f},
        {Fn::Atan2, 0.0f, -0.0f, pi},
        {Fn::Atan2, -0.0f, -0.0f, -pi},
        {Fn::Atan2, 0.0f, -3.0f, pi},
        {Fn::Atan2, -0.0f, -3.0f, -pi},
        {Fn::Atan2, 2.0f, 0.0f, halfPi},
        {Fn::Atan2, -2.0f, -0.0f, -halfPi},
        {Fn::Atan2, inf, inf, 0x1.921fb6p-1f},
        {Fn::Atan2, -inf, -inf, -0x1.2d97c8p+1f},
        {Fn::Atan2, 1.0f, -inf, pi},
        {Fn::Atan2, -1.0f, inf, -0.0f},
        {Fn::Atan2, inf, 5.0f, halfPi},
        {Fn::Atan2, nan, 1.0f, nan},
        {Fn::Atan2, 1.0f, nan, nan},
        {Fn::Exp, 0.0f, 0, 1.0f},
        {Fn::Exp, -0.0f, 0, 1.0f},
        {Fn::Exp, 89.0f, 0, inf},
        {Fn::Exp, -104.0f, 0, 0.0f},
        {Fn::Exp, inf, 0, inf},
        {Fn::Exp, -inf, 0, 0.0f},
        {Fn::Exp, nan, 0, nan},
        {Fn::Exp2, 0.0f, 0, 1.0f},
        {Fn::Exp2, 10.0f, 0, 1024.0f},
        {Fn::Exp2, -10.0f, 0, 0x1p-10f},
        {Fn::Exp2, 127.0f, 0, 0x1p+127f},
        {Fn::Exp2, -149.0f, 0, 0x1p-149f},
        {Fn::Exp2, -150.0f, 0, 0.0f},  // exactly half the smallest float: ties to even
        {Fn::Exp2, 128.0f, 0, inf},
        {Fn::Exp2, -inf, 0, 0.0f},
        {Fn::Exp2, nan, 0, nan},
        {Fn::Log2, 1.0f, 0, 0.0f},
        {Fn::Log2, 1024.0f, 0, 10.0f},
        {Fn::Log2, 0x1p-126f, 0, -126.0f},
        {Fn::Log2, 0.0f, 0, -inf},
        {Fn::Log2, -0.0f, 0, -inf},
        {Fn::Log2, -1.0f, 0, nan},
        {Fn::Log2, inf, 0, inf},
        {Fn::Log2, nan, 0, nan},
        {Fn::Hypot, 3.0f, -4.0f, 5.0f},
        {Fn::Hypot, -0.0f, 0.0f, 0.0f},
        {Fn::Hypot, 3e38f, 3e38f, inf},
        {Fn::Hypot, inf, nan, inf},
        {Fn::Hypot, nan, -inf, inf},
        {Fn::Hypot, nan, 1.0f, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.fn) << "(" << c.a << ", " << c.b << ")");
        const float got = Mine(c.fn, c.a, c.b);
        const float libc = CFloat(c.fn, c.a, c.b);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << got;
            EXPECT_TRUE(std::isnan(libc)) << libc;
        } else {
            EXPECT_EQ(BitCast<uint32_t>(got), BitCast<uint32_t>(c.expected)) << got;
            if (c.everyCLibrary) {
                EXPECT_EQ(BitCast<uint32_t>(libc), BitCast<uint32_t>(c.expected)) << "the C library: " << libc;
            }
        }
    }
}

TEST(MathfFunctionsTest, SinCosMatchesSinAndCos) {
    for (float x : {0.0f, -0.0f, 0x1p-13f, 0.7853982f, 1.0f, -2.5f, 3.1415927f, 100.0f, -7e5f, 1e30f}) {
        SCOPED_TRACE(x);
        float s = 0, c = 0;
        Mathf::SinCos(x, s, c);
        EXPECT_EQ(BitCast<uint32_t>(s), BitCast<uint32_t>(Mathf::Sin(x)));
        EXPECT_EQ(BitCast<uint32_t>(c), BitCast<uint32_t>(Mathf::Cos(x)));
    }
}

}  // namespace
}  // namespace engine
