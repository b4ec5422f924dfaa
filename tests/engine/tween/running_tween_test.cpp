// Running tweens are stepped from a packed set of their own; these tests cover what happens as a
// tween enters and leaves it: long runs, pauses, kills, setting changes and deaths mid-run, changes
// made from inside another tween's setter, and the order of completions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

class RunningTween : public ::testing::Test {
protected:
    void Frames(int n, float step = 0.1f) {
        for (int i = 0; i < n; ++i)
            world.Tick(step);
    }
    internal::TweenManager& manager() { return *internal::TweenManager::Get(); }

    World world;
};

// The three ways a float is animated, each stepped by its own kind of loop.
struct Form {
    const char* name;
    std::function<Tween(float* value, float end, float duration)> make;
};

const Form kForms[] = {
    {"pointer", [](float* v, float end, float d) { return Tweens::To(v, end, d); }},
    {"getter and setter",
     [](float* v, float end, float d) {
         return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, d);
     }},
    {"virtual value", [](float* v, float end, float d) {
         return TweenValues::Float(*v, end, d, [v](float x) { *v = x; });
     }},
};

TEST_F(RunningTween, TenMinutesAtSixtyFramesEndOnTheirLastFrameWithoutDrift) {
    const float dt = 1.0f / 60.0f;  // a little over 1/60: the 36000th frame passes 600 s
    for (const Form& form : kForms) {
        for (bool unscaled : {false, true}) {
            SCOPED_TRACE(std::string(form.name) + (unscaled ? ", unscaled" : ", scaled"));
            World w;
            // Unscaled time must run on its own clock: scaled time here runs at a quarter.
            if (unscaled) Time::SetTimeScale(0.25f);
            float value = 0.0f;
            int completions = 0;
            Tween t = form.make(&value, 1.0f, 600.0f)
                          .SetEase(Ease::Linear)
                          .SetUpdate(unscaled)
                          .OnComplete([&] { ++completions; });
            for (int f = 0; f < 18000; ++f)
                w.Tick(dt);
            // Summed in single precision, 18000 steps of 1/60 come 0.03 s short of 300 s.
            EXPECT_NEAR(t.Elapsed(), 300.0f, 1e-4f);
            EXPECT_NEAR(value, 0.5f, 1e-6f);
            for (int f = 18000; f < 35999; ++f)
                w.Tick(dt);
            EXPECT_TRUE(t.IsActive());
            EXPECT_LT(value, 1.0f);
            EXPECT_NEAR(value, 35999.0f / 36000.0f, 1e-6f);
            w.Tick(dt);
            EXPECT_EQ(value, 1.0f);
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(t.IsActive());
        }
    }
}

TEST_F(RunningTween, ScaledTimeFollowsTheTimeScaleInTheRunningSet) {
    float value = 0.0f;
    Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);  // under way
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(value, 1.0f);
}

// Something done to a running tween halfway through a 1 s linear run from 0 to 1, in 0.1 s frames.
struct MidRunCase {
    const char* name;
    std::function<void(Tween&, World&)> act;
    float valueAfter;  // 0.5 s after the action
    bool activeAfter;
    int completions;
    int kills;
};

const MidRunCase kMidRun[] = {
    {"paused", [](Tween& t, World&) { t.Pause(); }, 0.5f, true, 0, 0},
    {"paused and played again",
     [](Tween& t, World& w) {
         t.Pause();
         w.Tick(0.3f);
         t.Play();
     },
     1.0f, false, 1, 1},
    {"killed", [](Tween& t, World&) { t.Kill(); }, 0.5f, false, 0, 1},
    {"completed", [](Tween& t, World&) { t.Complete(); }, 1.0f, false, 1, 1},
    {"given a new ease", [](Tween& t, World&) { t.SetEase(Ease::InQuad); }, 1.0f, false, 1, 1},
    {"given an update callback", [](Tween& t, World&) { t.OnUpdate([] {}); }, 1.0f, false, 1, 1},
    {"made to loop", [](Tween& t, World&) { t.SetLoops(2); }, 0.0f, true, 0, 0},
};

TEST_F(RunningTween, LeavesTheRunningSetWhenChangedMidRun) {
    for (const Form& form : kForms) {
        for (const MidRunCase& c : kMidRun) {
            SCOPED_TRACE(std::string(form.name) + ", " + c.name);
            World w;
            float value = 0.0f;
            int completions = 0, kills = 0;
            Tween t = form.make(&value, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { ++completions; })
                          .OnKill([&] { ++kills; });
            for (int i = 0; i < 5; ++i)
                w.Tick(0.1f);
            ASSERT_NEAR(value, 0.5f, 1e-5f);
            ASSERT_EQ(internal::TweenManager::Get()->hotCount(), 1u);
            c.act(t, w);
            for (int i = 0; i < 5; ++i)
                w.Tick(0.1f);
            EXPECT_NEAR(value, c.valueAfter, 1e-5f);
            EXPECT_EQ(t.IsActive(), c.activeAfter);
            EXPECT_EQ(completions, c.completions);
            EXPECT_EQ(kills, c.kills);
            // Stepped by the slow pass or back in the running set, never both: the time is right.
            if (c.activeAfter && t.IsPlaying()) {
                EXPECT_NEAR(t.Elapsed(), 1.0f, 1e-5f);
            }
        }
    }
}

TEST_F(RunningTween, NewEaseTakesEffectAtTheNextStep) {
    float value = 0.0f;
    Tween t = Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    t.SetEase(Ease::InQuad);
    Frames(1);
    EXPECT_NEAR(value, 0.36f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(value, 0.49f, 1e-5f);
}

struct Holder : Component {
    float value = 0.0f;
};

TEST_F(RunningTween, DestroyedOwnerStopsItsTweensWithoutCallbacks) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        World w;
        auto* holder = w.CreateObject("holder")->AddComponent<Holder>();
        int calls = 0;
        Tween t = form.make(&holder->value, 1.0f, 1.0f)
                      .SetLink(holder)
                      .OnComplete([&] { ++calls; })
                      .OnKill([&] { ++calls; });
        float other = 0.0f;
        form.make(&other, 1.0f, 1.0f).SetEase(Ease::Linear);
        w.Tick(0.1f);
        w.Tick(0.1f);
        ASSERT_EQ(internal::TweenManager::Get()->hotCount(), 2u);
        w.Destroy(holder);
        w.Tick(0.1f);  // the component is gone at the end of this frame
        EXPECT_FALSE(t.IsActive());
        // Writing into the freed component would be caught by the address sanitizer.
        for (int i = 0; i < 10; ++i)
            w.Tick(0.1f);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(other, 1.0f);
        EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    }
}

TEST_F(RunningTween, SetterChangesOtherRunningTweensSafely) {
    // Three tweens of one kind and ease, so stepped by one loop; the actor's setter acts on the
    // victim while that loop runs. Every other tween still steps exactly once a frame.
    struct Case {
        const char* name;
        std::function<void(Tween& victim)> act;
        bool victimMoves;
    };
    const Case cases[] = {
        {"kills", [](Tween& v) { v.Kill(); }, false},
        {"pauses", [](Tween& v) { v.Pause(); }, false},
        {"re-eases", [](Tween& v) { v.SetEase(Ease::Linear); }, true},
    };
    for (bool victimFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (victimFirst ? ", victim made first" : ", victim made last"));
            World w;
            float a = 0.0f, victim = 0.0f, bystander = 0.0f;
            int actorSteps = 0, bystanderSteps = 0;
            Tween victimTween;
            auto makeVictim = [&] {
                victimTween = Tweens::To([&] { return victim; }, [&](float x) { victim = x; }, 1.0f, 1.0f)
                                  .SetEase(Ease::Linear);
            };
            if (victimFirst) makeVictim();
            Tweens::To([&] { return a; },
                       [&](float x) {
                           a = x;
                           if (++actorSteps == 3) c.act(victimTween);
                       },
                       1.0f, 1.0f)
                .SetEase(Ease::Linear);
            if (!victimFirst) makeVictim();
            Tweens::To([&] { return bystander; },
                       [&](float x) {
                           bystander = x;
                           ++bystanderSteps;
                       },
                       1.0f, 1.0f)
                .SetEase(Ease::Linear);
            for (int i = 0; i < 5; ++i)
                w.Tick(0.1f);
            EXPECT_NEAR(a, 0.5f, 1e-5f);
            EXPECT_NEAR(bystander, 0.5f, 1e-5f);
            EXPECT_EQ(actorSteps, 5);
            EXPECT_EQ(bystanderSteps, 5);
            if (c.victimMoves) {
                EXPECT_NEAR(victim, 0.5f, 1e-5f);
            } else {
                EXPECT_NEAR(victim, victimFirst ? 0.3f : 0.2f, 1e-5f);
            }
            for (int i = 0; i < 6; ++i)
                w.Tick(0.1f);
            EXPECT_EQ(a, 1.0f);
            EXPECT_EQ(bystander, 1.0f);
            EXPECT_EQ(bystanderSteps, 10);  // the last step writes the end value
        }
    }
}

TEST_F(RunningTween, SetterThatKillsItsOwnTweenAndMakesAnother) {
    float a = 0.0f, b = 0.0f;
    Tween self;
    int made = 0;
    self = Tweens::To([&] { return a; },
                      [&](float x) {
                          a = x;
                          if (x > 0.25f && made++ == 0) {
                              self.Kill();
                              Tweens::To(&b, 1.0f, 0.5f).SetEase(Ease::Linear);
                          }
                      },
                      1.0f, 1.0f)
               .SetEase(Ease::Linear);
    Frames(3);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_EQ(b, 0.0f);  // made during the frame: waits for the next
    Frames(6);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(manager().hotCount(), 0u);
}

TEST_F(RunningTween, EndsOnTheSameFrameCompleteInCreationOrder) {
    // Different kinds and eases, so different running groups, all ending together.
    std::vector<std::string> order;
    float v[5] = {};
    Tweens::To(&v[0], 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { order.push_back("a"); });
    TweenValues::Float(0.0f, 1.0f, 0.5f, [&](float x) { v[1] = x; }).OnComplete([&] { order.push_back("b"); });
    Tweens::To(&v[2], 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("c"); });
    TweenValues::DelayedCall(0.5f, [&] { order.push_back("d"); }, false);
    Tweens::To(&v[3], 1.0f, 0.5f).SetEase(Ease::InCubic).SetUpdate(true).OnComplete([&] { order.push_back("e"); });
    Frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(RunningTween, ManyTweensEachEndOnTheirOwnFrame) {
    // Removal from the running set moves another tween into the gap: each must still end on time.
    constexpr int kCount = 40;
    std::vector<float> values(kCount, 0.0f);
    std::vector<int> completedAt(kCount, -1);
    int frame = 0;
    for (int i = 0; i < kCount; ++i) {
        const float duration = 0.125f * static_cast<float>(1 + (i * 7) % 13);  // exact in binary
        Tweens::To(&values[i], 2.0f, duration).SetEase(i % 2 ? Ease::Linear : Ease::OutQuad).OnComplete([&, i] {
            completedAt[i] = frame;
        });
    }
    for (frame = 1; frame <= 15; ++frame)
        world.Tick(0.125f);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i], 2.0f);
        EXPECT_EQ(completedAt[i], 1 + (i * 7) % 13);
    }
    EXPECT_EQ(manager().hotCount(), 0u);
    EXPECT_EQ(manager().capacity(), manager().freeCount());
}

TEST_F(RunningTween, KillAllFromASetterStopsEverything) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int kills = 0;
    Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++kills; });
    Tweens::To([&] { return b; },
               [&](float x) {
                   b = x;
                   if (x > 0.25f) Tweens::KillAll();
               },
               1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnKill([&] { ++kills; });
    TweenValues::Float(0.0f, 1.0f, 1.0f, [&](float x) { c = x; }).SetEase(Ease::Linear).OnKill([&] { ++kills; });
    Frames(6);
    EXPECT_EQ(kills, 3);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_NEAR(b, 0.3f, 1e-5f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    EXPECT_EQ(manager().hotCount(), 0u);
}

}  // namespace
}  // namespace engine
