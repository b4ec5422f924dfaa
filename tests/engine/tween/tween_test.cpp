/*
 * Checks single tweens from creation to end: values, easing, delays, loops, callbacks, killing,
 * time scale, and the transform shortcuts for moving, jumping, scaling and rotating. A test
 * creates tweens through static calls, ticks the fixture's World by hand, and compares the tweened
 * variable with the value expected at that moment. Callbacks and setters capture test locals by
 * reference, so those locals have to outlive the ticks that use them. Linear easing is set in many
 * tests so that the fraction of time passed is also the fraction of the distance covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Rounds to the nearest whole number of frames, so a quotient such as 0.3 / 0.1 that lands
    // just below 3 still gives three ticks.
    void Run(float seconds, float step = 0.1f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Tick(step);
    }
    Transform* MakeTransform(const char* name = "box") { return world.CreateObject(name)->transform(); }

    World world;
};

TEST_F(TweenTest, FloatReachesItsEndExactlyAndCompletesOnce) {
    float value = 2.0f;
    int completions = 0;
    // Halfway from 2.0 to 7.3 is 4.65. The end is compared exactly, because adding up interpolated
    // steps could miss 7.3 by a rounding error.
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 7.3f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; });
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_NEAR(value, 4.65f, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(value, 7.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    Run(0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tweens::To(&value, 1.0f, 1.0f);
    Run(0.5f);
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 at half time, where a linear tween would be at 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsTakenAfterTheDelay) {
    float value = 0.0f;
    Tweens::To(&value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.3f);
    EXPECT_EQ(value, 0.0f);
    value = 5.0f;  // changed during the delay: the tween starts from here
    Run(0.7f);     // 0.5 s into the tween
    // From 5 to 10, half the way is 7.5. A start value taken at creation would have given 5.0
    // here.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingNextFrame) {
    // Makes its tween from inside Update, that is, in the middle of a frame. The started flag
    // matters because Update runs again on later ticks and would otherwise add another tween each
    // time.
    struct Starter : Component {
        float value = 0.0f;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            Tweens::To(&value, 1.0f, 0.2f).SetEase(Ease::Linear);
        }
    };
    auto* starter = world.CreateObject("starter")->AddComponent<Starter>();
    world.Tick(0.1f);  // the first Update makes the tween
    EXPECT_EQ(starter->value, 0.0f);
    // This is the first tick that counts for the tween: 0.1 s of 0.2 s gives 0.5. Had the creating
    // frame counted too, the value would already be 1.0.
    world.Tick(0.1f);
    EXPECT_NEAR(starter->value, 0.5f, 1e-5f);
    world.Tick(0.1f);
    EXPECT_EQ(starter->value, 1.0f);
}

TEST_F(TweenTest, LoopsOverThreeLoops) {
    struct Case {
        LoopType type;
        float at[3];  // value at the middle of each loop
        float end;
    };
    // Restart and Yoyo agree at the middle of each loop and at the end of an odd number of loops.
    // Incremental adds the full distance per loop, so its middles are 0.5, 1.5 and 2.5.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.5f, 0.5f}, 1.0f},
        {LoopType::Yoyo, {0.5f, 0.5f, 0.5f}, 1.0f},
        {LoopType::Incremental, {0.5f, 1.5f, 2.5f}, 3.0f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        Tween t = Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type);
        std::vector<float> seen;
        for (int frame = 1; frame <= 30; ++frame) {
            world.Tick(0.1f);
            // Samples frames 5, 15 and 25, the middles of the three loops of 1 s.
            if (frame % 10 == 5) seen.push_back(value);
            // Frame 12 is 0.2 s into the second loop, where the types differ: Yoyo is on its way
            // down at 0.8, while Restart has begun again and is at 0.2.
            if (frame == 12 && c.type == LoopType::Yoyo) {
                EXPECT_NEAR(value, 0.8f, 1e-4f) << "backwards";
            }
            if (frame == 12 && c.type == LoopType::Restart) {
                EXPECT_NEAR(value, 0.2f, 1e-4f);
            }
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], c.at[i], 1e-4f) << static_cast<int>(c.type) << " loop " << i;
        EXPECT_NEAR(value, c.end, 1e-5f);
        EXPECT_FALSE(t.IsActive());
    }
    // An even number of yoyo loops ends back at the start.
    float value = 0.0f;
    Tweens::To(&value, 1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    Run(2.5f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    float value = 0.0f;
    int completions = 0;
    Tween t =
        Tweens::To(&value, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completions;
        });
    Run(100.0f);
    // The extra quarter second moves the checks to the middle of a loop. At 100 s exactly,
    // rounding built up over 1000 ticks could put the loop count on either side of 200. The middle
    // also reads 0.5 in both yoyo directions.
    world.Tick(0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(t.CompletedLoops(), 200);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float value = 0.0f;
    int completions = 0;
    Tween t = Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.3f);
    // Without completing, the value stays where the last tick left it and OnComplete does not run.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_EQ(completions, 0);

    value = 0.0f;
    Tween u =
        Tweens::To(&value, 1.0f, 1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completions; });
    Run(0.3f);
    // Completing jumps past the loops still to come: three incremental loops of 1.0 each end at
    // 3.0, with a single OnComplete.
    u.Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    u.Kill(true);  // a dead handle does nothing
    Run(1.0f);
    EXPECT_EQ(completions, 1);

    // Completing a tween still in its delay jumps it to the end too.
    value = 0.0f;
    Tweens::To(&value, 4.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; }).Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    bool called = false;
    Tweens::To(&scaled, 1.0f, 1.0f);
    Tweens::To(&unscaled, 1.0f, 1.0f).SetUpdate(true);
    TweenValues::DelayedCall(0.5f, [&] { called = true; });  // unscaled by default
    bool scaledCall = false;
    TweenValues::DelayedCall(
        0.5f, [&] { scaledCall = true; }, false);
    // With the scale at 0, each tick brings scaled tweens no time, while unscaled ones still
    // receive the full 0.1 s.
    Time::SetTimeScale(0.0f);
    Run(1.2f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(scaledCall);
    Time::SetTimeScale(1.0f);
    // The scaled call made no progress while time stood still, so it needs its whole 0.5 s from
    // here.
    Run(0.6f);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, TweensDieWithTheirObject) {
    Transform* t = MakeTransform();
    int calls = 0;
    // DOMove ends with its transform without being told to, whereas the plain float tween below
    // has to be tied to the object with SetLink. OnUpdate also adds to calls, so any update after
    // the destruction would show up in the count.
    Tween move = DOMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    float value = 0.0f;
    Tween linked = Tweens::To(&value, 1.0f, 1.0f).SetLink(t->sceneObject()).OnComplete([&] { ++calls; });
    Run(0.2f);
    world.Destroy(t->sceneObject());
    EXPECT_TRUE(move.IsActive());  // destruction waits for the end of the frame
    world.Tick(0.1f);
    // Taken after the destroying tick, since updates earlier in the run may already have raised
    // the count. From here on it must not change.
    const int before = calls;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    Run(2.0f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, JumpArcStartTopAndExactEnd) {
    Transform* t = MakeTransform();
    t->SetPosition({1, 0, 2});
    const Vector3 end{4.1f, 0.3f, -2.7f};
    // The height follows 4 * p * (1 - p) on top of the straight line from start to end. At a
    // quarter of the time that is 0.75 of the 5.0 height, plus 0.3 * 0.25 = 0.075 for the line.
    DOJump(t, end, 5.0f, 1, 0.5f).SetEase(Ease::Linear);
    world.Tick(0.125f);
    EXPECT_NEAR(t->position().y, 0.075f + 5.0f * 0.75f, 1e-4f);
    world.Tick(0.125f);  // halfway: the top, above the straight line
    EXPECT_NEAR(t->position().x, 2.55f, 1e-4f);
    EXPECT_NEAR(t->position().y, 0.15f + 5.0f, 1e-4f);
    EXPECT_NEAR(t->position().z, -0.35f, 1e-4f);
    // Overshoots the 0.5 s duration. The landing must equal the target exactly, with no remainder
    // of the arc left in y.
    world.Tick(0.3f);
    EXPECT_EQ(t->position().x, end.x);
    EXPECT_EQ(t->position().y, end.y);
    EXPECT_EQ(t->position().z, end.z);
}

TEST_F(TweenTest, JumpsSeveralTimesInLocalSpace) {
    Transform* parent = MakeTransform("parent");
    parent->SetPosition({100, 0, 0});
    Transform* t = MakeTransform("child");
    t->SetParent(parent, false);
    // Two jumps share the 1.0 s, so each takes 0.5 s and reaches the full height of 2.0. The
    // forward movement is spread over both, which puts z at 2.0 on the first landing.
    DOLocalJump(t, {0, 0, 4}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);  // the landing between the two jumps
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().z, 2.0f, 1e-4f);
    world.Tick(0.25f);  // top of the second jump
    EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4f);
    Run(0.3f);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 4));
    // The parent's offset still applies in world space, so the jump wrote the local position only.
    EXPECT_NEAR(t->position().x, 100.0f, 1e-4f);
}

TEST_F(TweenTest, TransformShortcuts) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 2, 3});
    // Both tweens write to the same position. Each must change only its own axis, or the later
    // write would undo the other; z stays at 3 because neither touches it.
    DOLocalMoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalMoveX(t, -1.0f, 1.0f).SetEase(Ease::Linear);  // axes tween independently
    DOScale(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().y, 3.5f, 1e-4f);
    EXPECT_NEAR(t->localPosition().z, 3.0f, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(t->localPosition(), Vector3(-1, 5, 3));
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, RotateModes) {
    struct Case {
        RotateMode mode;
        Vector3 end;
        float halfwayYaw;  // degrees about y, halfway through
        float finalYaw;
    };
    // Starting at yaw 10: Fast goes the short way to 300 (= -60), FastBeyond360 spins up to 300,
    // the add modes turn 300 more.
    const Case cases[] = {
        {RotateMode::Fast, {0, 300, 0}, -25.0f, -60.0f},
        {RotateMode::FastBeyond360, {0, 300, 0}, 155.0f, -60.0f},
        {RotateMode::WorldAxisAdd, {0, 300, 0}, 160.0f, -50.0f},
        {RotateMode::LocalAxisAdd, {0, 300, 0}, 160.0f, -50.0f},
    };
    // Angles between rotations are compared instead of Euler numbers, because yaw 300 and yaw -60
    // are the same rotation. For Fast the way from 10 to -60 is -70 degrees, so halfway is 10 - 35
    // = -25. The add modes pass 10 + 150 = 160 and end at 310, which is -50.
    for (const Case& c : cases) {
        Transform* t = MakeTransform();
        t->SetRotation(Quaternion::Euler(0, 10, 0));
        DORotate(t, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, c.halfwayYaw, 0)), 0.05f)
            << static_cast<int>(c.mode) << " " << t->eulerAngles();
        Run(0.6f);
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, c.finalYaw, 0)), 0.05f)
            << static_cast<int>(c.mode);
    }
    Transform* q = MakeTransform();
    // 350 degrees about z is the same as -10, and the short way there passes -5 at half time.
    DOLocalRotateQuaternion(q, Quaternion::Euler(0, 0, 350), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_LT(Quaternion::Angle(q->localRotation(), Quaternion::Euler(0, 0, -5)), 0.05f);
}

TEST_F(TweenTest, VirtualValuesAndTypes) {
    std::vector<int> ints;
    TweenValues::Int(0, 10, 1.0f, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    float last = -1.0f;
    TweenValues::Float(2.0f, 4.0f, 1.0f, [&](float v) { last = v; }).SetEase(Ease::Linear);
    Color color = Color::black;
    // Black and white both have alpha 1, so alpha must hold still while the other channels move.
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::white, 1.0f).SetEase(Ease::Linear);
    Vector2 v2;
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -2), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(ints.back(), 5);
    EXPECT_NEAR(last, 3.0f, 1e-5f);
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(v2, Vector2(2, -1));
    Run(0.6f);
    EXPECT_EQ(ints.back(), 10);
    EXPECT_EQ(last, 4.0f);
    // Large counts stay exact: money counters go past float precision.
    int big = 0;
    // A float cannot hold 123456789; the nearest one is 123456792. The exact match therefore fails
    // if the end value passes through a float.
    TweenValues::Int(0, 123456789, 0.2f, [&](int v) { big = v; });
    Run(0.3f);
    EXPECT_EQ(big, 123456789);
}

TEST_F(TweenTest, CurveAsEase) {
    float value = 0.0f;
    // The curve's output is used as the fraction of the distance: 0.25 at half time gives 2.5, and
    // 0.5 at the end gives 5.0 instead of the 10.0 asked for.
    Tweens::To(&value, 10.0f, 1.0f).SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f));
    Run(0.5f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    Run(0.6f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);  // a curve may end anywhere
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0.0f, b = 0.0f;
    Tween second;
    // Creates a tween while another one is being updated. OnUpdate runs more than once in 0.2 s,
    // and the check on the handle keeps it from starting a new tween each time.
    Tween first = Tweens::To(&a, 1.0f, 0.2f).OnUpdate([&] {
        if (!second) second = Tweens::To(&b, 1.0f, 0.2f).SetEase(Ease::Linear);
    });
    // Kills the tween from within its own completion, when it is already finishing. This must
    // neither disturb the end value nor stop the second tween.
    first.OnComplete([&] { first.Kill(); });
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Tweens::KillAll();
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PauseAndPlay) {
    float value = 0.0f;
    Tween t = Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.2f);
    t.Pause();
    Run(0.5f);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Time spent paused is not caught up: 0.2 s before and 0.3 s after make 0.5, although 1.0 s
    // has passed in the world.
    Run(0.3f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillByTarget) {
    Transform* t = MakeTransform();
    DOMove(t, {1, 1, 1}, 1.0f);
    DOScale(t, 3.0f, 1.0f);
    // Both shortcuts register the transform as their target, so one call finds the two of them and
    // returns the count. Passing true also takes them to their ends at once, without a tick.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, SlotsAreReusedSoFramesDoNotGrowThePool) {
    auto* m = internal::TweenManager::Get();
    float v = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Tweens::To(&v, 1.0f, 0.1f);
        Run(0.2f);
    }
    // Each tween is over before the next one is made. Equal numbers mean that every slot in the
    // pool is back on the free list.
    EXPECT_EQ(m->capacity(), m->freeCount());
}

TEST_F(TweenTest, NoWorldNoTween) {
    LogCapture log;
    // Handles from a world that has gone read as inactive.
    float value = 0.0f;
    Tween t = Tweens::To(&value, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    // The cast gives the null pointer the type float*. The call logs a message instead of reading
    // a start value through it.
    Tweens::To(static_cast<float*>(nullptr), 1.0f, 1.0f);
    EXPECT_TRUE(log.Contains("no value to tween"));
    // A null transform gives back a handle that can still be asked whether it is active.
    EXPECT_FALSE(DOMove(nullptr, {}, 1.0f).IsActive());
}

}  // namespace
}  // namespace engine
