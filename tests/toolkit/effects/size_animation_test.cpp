/*
 * Plays scale animations and checks the object's size frame by frame. A preset carries the curve,
 * mode, loop flag and duration, which Play loads into the component. Each tick then moves the
 * timer on, evaluates the curve and combines the result with the rest size, which Stop puts back.
 * Times are chosen so that a sample falls on the curve's middle key or safely past its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "toolkit/effects/size_animation.h"

namespace DrovaneTools::Effects {
namespace {

using engine::AnimationCurve;
using engine::Vector3;
using Mode = SizeAnimationPreset::Mode;

// A bump: 0 at both ends, `peak` in the middle, on every axis.
SizeAnimationPreset::Curve Bump(float peak) {
    AnimationCurve c;
    c.AddKey(0, 0);
    c.AddKey(0.5f, peak);
    c.AddKey(1, 0);
    return {c, c, c};
}

// The caller owns the preset and must keep it alive while the component refers to it, since only
// references and raw pointers are handed over.
std::unique_ptr<SizeAnimationPreset> Preset(const char* name, float peak, Mode mode, bool loop) {
    auto p = std::make_unique<SizeAnimationPreset>();
    p->SetName(name);
    p->curve = Bump(peak);
    p->mode = mode;
    p->loop = loop;
    p->duration = 1.0f;
    return p;
}

class SizeAnimationTest : public ::testing::Test {
protected:
    SizeAnimationTest() {
        engine::SceneObject* object = world.CreateObject("Button");
        // Three different sizes make a mix-up of axes visible. The scale is set before the
        // component is added, so it becomes the rest size.
        object->transform()->SetLocalScale({2, 1, 0.5f});
        anim = object->AddComponent<SizeAnimation>();
    }
    Vector3 Scale() const { return anim->transform()->localScale(); }
    engine::World world;
    SizeAnimation* anim = nullptr;
};

TEST_F(SizeAnimationTest, AddModeEndsExactlyAtTheRestSizeOfARunThatDoesNotLoop) {
    EXPECT_EQ(anim->InitialSize(), Vector3(2, 1, 0.5f));
    int ends = 0;
    anim->onAnimationEnd.Add([&] { ++ends; });
    auto p = Preset("pop", 0.4f, Mode::ADD, false);
    anim->Play(*p);
    EXPECT_TRUE(anim->IsPlaying());
    float highest = 0;
    // 14 frames make 1.4 s, which leaves room after the 1 s duration for the run to end.
    for (int i = 0; i < 14; ++i) {
        world.Tick(0.1f);
        highest = std::max(highest, Scale().x);
    }
    // The x axis rests at 2 and the curve peaks at 0.4, so the largest size is about 2.4.
    EXPECT_NEAR(highest, 2.4f, 0.02f) << "initial size plus the curve";
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Scale(), Vector3(2, 1, 0.5f)) << "exactly, not nearly";
}

TEST_F(SizeAnimationTest, TheThreeModesCombineTheCurveWithTheRestSize) {
    // The curve's 0.5 times the intensity 2 gives 1. On the x axis ADD makes 2 + 1 = 3, APPLY
    // makes 1 whatever the rest size, and MULTIPLY makes 2 * 1 = 2.
    const struct {
        Mode mode;
        Vector3 atPeak;  // curve value 0.5 at u = 0.5, intensity 2
    } cases[] = {
        {Mode::ADD, {2 + 1.0f, 1 + 1.0f, 0.5f + 1.0f}},
        {Mode::APPLY, {1, 1, 1}},
        {Mode::MULTIPLY, {2, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Returns the timer to 0, so that five frames reach the peak for each mode.
        anim->Stop();
        anim->intensity = 2;
        auto p = Preset("p", 0.5f, c.mode, true);
        anim->Play(*p);
        for (int i = 0; i < 5; ++i)
            world.Tick(0.1f);  // timer 0.5
        EXPECT_NEAR(Scale().x, c.atPeak.x, 1e-4f);
        EXPECT_NEAR(Scale().y, c.atPeak.y, 1e-4f);
        EXPECT_NEAR(Scale().z, c.atPeak.z, 1e-4f);
    }
    anim->Stop();
    EXPECT_EQ(Scale(), anim->InitialSize());
    EXPECT_EQ(anim->Timer(), 0.0f);
}

TEST_F(SizeAnimationTest, ALoopingRunEndsAndStartsAgain) {
    int ends = 0;
    anim->onAnimationEnd.Add([&] { ++ends; });
    anim->curve = Bump(1);
    anim->duration = 0.45f;  // four steps inside, one past the end, one to end: six frames a run
    anim->Play(true);
    for (int i = 0; i < 13; ++i)
        world.Tick(0.1f);
    // At six frames a run, the ends fall in frames 6 and 12; frame 13 is already in the third run.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(anim->IsPlaying());
    anim->Clean();
    // Unlike Stop, Pause keeps the size reached so far.
    anim->Pause();
    const Vector3 paused = Scale();
    world.Tick(0.1f);
    EXPECT_EQ(Scale(), paused);
}

TEST_F(SizeAnimationTest, PlayingByNamePicksThatPresetOrLogsAndChangesNothing) {
    auto a = Preset("wobble", 0.2f, Mode::ADD, true);
    auto b = Preset("pulse", 0.5f, Mode::MULTIPLY, false);
    anim->presets = {a.get(), b.get()};
    // The explicit string_view matters: a bare literal would convert to bool more readily and
    // could pick the overload that Play(true) uses.
    anim->Play(std::string_view("pulse"));
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_EQ(anim->mode, Mode::MULTIPLY);
    EXPECT_FALSE(anim->loop);
    for (int i = 0; i < 5; ++i)
        world.Tick(0.1f);
    // MULTIPLY at the peak gives 2 * 0.5 = 1 on the x axis.
    EXPECT_NEAR(Scale().x, 2 * 0.5f, 1e-4f);

    anim->Stop();
    engine::LogCapture log;
    anim->Play(std::string_view("missing"));
    EXPECT_TRUE(log.Contains("No SizeAnimationPreset with name missing found in component."));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->mode, Mode::MULTIPLY) << "nothing loaded";
    world.Tick(0.1f);
    EXPECT_EQ(Scale(), anim->InitialSize());
}

TEST_F(SizeAnimationTest, ACurrentPresetIsReloadedAtEveryPlay) {
    auto fixed = Preset("fixed", 0.3f, Mode::APPLY, true);
    auto other = Preset("other", 0.9f, Mode::ADD, false);
    // The two presets differ in both mode and loop, so the checks below show which one was loaded.
    anim->current = fixed.get();
    anim->Play(*other);
    EXPECT_EQ(anim->mode, Mode::APPLY) << "the current preset wins";
    EXPECT_TRUE(anim->loop);
}

}  // namespace
}  // namespace DrovaneTools::Effects
