/*
 * Compares EvaluateEase with values worked out from the usual easing formulas, then checks the end
 * points of the eases and the way the back and elastic ones leave the range 0 to 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine {
namespace {

TEST(Ease, ValuesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // OutBounce reaches 1 where its arcs meet, at 1, 2 and 2.5 over 2.75. At 0.5 it is on the
    // second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. OutElastic at 0.1 is 2^-1 *
    // sin(30 degrees) + 1 = 1.25.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Unset, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - 0.8660254f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.5f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Covers the values up to InOutBounce, so an ease added after it needs a new bound here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        // The plain InExpo formula 2^(10 * (t - 1)) gives about 0.001 at 0, too far off for this
        // tolerance, so the end points need exact handling.
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5f) << EaseName(e);
    }
}

TEST(Ease, BackOvershootsAndElasticOscillates) {
    float peak = 0.0f;
    float low = 1.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = i / 100.0f;
        peak = std::max(peak, EvaluateEase(Ease::OutBack, t));
        low = std::min(low, EvaluateEase(Ease::InBack, t));
    }
    // The classic 1.70158 overshoot goes about 10% past the end.
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_NEAR(low, -0.1f, 0.005f);
    // A larger third argument overshoots more: at 0.5 it gives 1.25 against about 1.088.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), EvaluateEase(Ease::OutBack, 0.5f));
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace engine
