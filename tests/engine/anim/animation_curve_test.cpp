/*
 * Checks the values an AnimationCurve gives between, at and beyond its keys, and how its keys are
 * kept. The tests build curves from presets, from AddKey and from JSON, then compare Evaluate with
 * results worked out by hand. Broken JSON must leave an error in the ReadContext.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"
#include "engine/data/reflection_json.h"

namespace engine {
namespace {

TEST(AnimationCurve, PresetsAndClamping) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve easeInOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    // Times outside 0 to 1 give the nearest end value. Ease-in-out has flat ends, which makes it
    // 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, and 0.75 mirrors it.
    const Case cases[] = {
        {&linear, 0.25f, 0.25f},       {&linear, 0.5f, 0.5f},    {&linear, -1.0f, 0.0f},
        {&linear, 2.0f, 1.0f},         {&easeInOut, 0.5f, 0.5f}, {&easeInOut, 0.25f, 0.15625f},
        {&easeInOut, 0.75f, 0.84375f}, {&easeInOut, 5.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurve, HermiteUsesTangentsAndKeepsKeysInOrder) {
    AnimationCurve c;
    // The later key goes in first, so keys[0] has time 0 only if AddKey sorts by time.
    c.AddKey(Keyframe{1.0f, 2.0f, 0.0f, 0.0f});
    c.AddKey(Keyframe{0.0f, 0.0f, 0.0f, 4.0f});  // steep start
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys[0].time, 0.0f);
    // h00*0 + h10*1*4 + h01*2 + h11*1*0 at s = 0.25
    const float s = 0.25f;
    // The start tangent adds 0.140625 * 4 = 0.5625 and the end value 0.15625 * 2 = 0.3125, so the
    // curve is at 0.875 here.
    const float expected = (s * s * s - 2 * s * s + s) * 4.0f + (-2 * s * s * s + 3 * s * s) * 2.0f;
    EXPECT_NEAR(c.Evaluate(0.25f), expected, 1e-6f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.0f);
    c.AddKey(1.0f, 3.0f);  // replaces the key at the same time
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, LoadsFromJson) {
    const Json in = Json::parse(R"({"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0},
                                             {"time": 2, "value": 3}]})");
    AnimationCurve c;
    ReadContext ctx("curve.json");
    ASSERT_TRUE(OverwriteFromJson(in, c, ctx)) << (ctx.errors().empty() ? "" : ctx.errors()[0]);
    ASSERT_EQ(c.length(), 2);
    // The second key leaves out its tangents. Halfway between 1 and 3 the result is 2 only when
    // both inner tangents count as 0.
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.0f), 3.0f);

    AnimationCurve bad;
    ReadContext badCtx("curve.json");
    OverwriteFromJson(Json::parse(R"({"keys": [{"time": "soon"}]})"), bad, badCtx);
    ASSERT_FALSE(badCtx.ok());
    // The error carries the name given to the ReadContext, so a reader can tell which input
    // failed.
    EXPECT_NE(badCtx.errors()[0].find("curve.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
