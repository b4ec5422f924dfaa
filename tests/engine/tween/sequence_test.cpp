/*
 * Checks how a sequence lays child tweens, intervals and callbacks on one timeline, and how
 * looping, killing and completing act on that timeline as a whole. Each test gets a new World from
 * the fixture, builds its sequences through chained calls and moves time forward with Run, which
 * ticks the world in fixed steps. A sequence has to be filled before it starts, because later
 * appends are refused. The expected values follow from where each child sits on the timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Adding 0.5 before the cast rounds to the nearest frame count. 0.45 / 0.05 may come out just
    // under 9 in float, and plain truncation would then tick only 8 times.
    void Run(float seconds, float step = 0.05f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Tick(step);
    }
    World world;
};

TEST_F(SequenceTest, AppendIntervalThenCallback) {
    float a = 0.0f;
    std::vector<std::string> log;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("A done"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("C"); })
        .OnComplete([&] { log.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"A done"});
    // This reaches 1.45 s, one step short of the callback at 1.5 s.
    Run(0.45f);
    EXPECT_EQ(log.size(), 1u);  // still inside the interval
    Run(0.05f);
    // The extra parentheses stop the commas inside the braces from splitting the macro's
    // arguments. Order matters here: a callback at the very end runs before the sequence's own
    // completion, within the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A done", "C", "sequence done"}));
    Run(1.0f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensKeepTheirDelayEaseAndLoops) {
    float a = 0.0f, b = 0.0f;
    Sequence s = Tweens::Sequence();
    // a: 0.2 s delay, then two yoyo loops of 0.4 s with in-quad; b starts after a's 1.0 s.
    s.Append(Tweens::To(&a, 1.0f, 0.4f).SetDelay(0.2f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo))
        .Append(Tweens::To(&b, 2.0f, 0.5f).SetEase(Ease::Linear));
    // a takes 0.2 + 2 * 0.4 = 1.0 s and b adds 0.5 s, so a child's delay and loops count towards
    // the length.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.15f);
    EXPECT_EQ(a, 0.0f);
    Run(0.25f);  // half of a's first loop
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    Run(0.2f);
    EXPECT_NEAR(a, 1.0f, 1e-4f);
    Run(0.2f);  // halfway back
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    // At 1.25 s a has finished back at 0, while b is 0.25 s into its 0.5 s and so halfway to 2.0.
    Run(0.45f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_NEAR(b, 1.0f, 1e-3f);
    Run(0.3f);
    EXPECT_EQ(b, 2.0f);
}

TEST_F(SequenceTest, InsertAndJoinOverlap) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Sequence s = Tweens::Sequence();
    // a runs from 0 to 1.0 s, b joins at a's start and ends at 0.5 s, and c runs from 0.25 to 0.75
    // s. Overlapping children do not add up: the latest end sets the length.
    s.Append(Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::To(&b, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::To(&c, 1.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    float a = 0.0f;
    int calls = 0;
    Sequence s = Tweens::Sequence();
    s.AppendCallback([&] { ++calls; }).Append(Tweens::To(&a, 1.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(3);
    Run(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(0.5f);  // a quarter into the second loop: the child started again from its start value
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    // 1.75 s is past the three loops of 0.5 s, so the callback has run once per loop and a rests
    // at its end value.
    Run(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysItsTimelineBackwards) {
    float a = 0.0f;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    // 0.25 s into the second loop the timeline has run back from 1.0 to 0.75 s, and linear a
    // follows it.
    Run(1.25f);
    EXPECT_NEAR(a, 0.75f, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, KillAndCompleteReachTheChildren) {
    float a = 0.0f, b = 0.0f;
    int callbacks = 0;
    Tween childA = Tweens::To(&a, 1.0f, 1.0f);
    Sequence s = Tweens::Sequence();
    s.Append(childA).AppendCallback([&] { ++callbacks; }).Append(Tweens::To(&b, 1.0f, 1.0f));
    Run(0.5f);
    // At 0.5 s neither the callback at 1.0 s nor b has been reached, so a plain kill must leave
    // both untouched.
    s.Kill();
    EXPECT_FALSE(childA.IsActive());
    Run(1.0f);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(callbacks, 0);

    a = b = 0.0f;
    int done = 0;
    Sequence t = Tweens::Sequence();
    t.Append(Tweens::To(&a, 1.0f, 1.0f).OnComplete([&] { ++done; }))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::To(&b, 1.0f, 1.0f))
        .OnComplete([&] { ++done; });
    // Completing needs no tick: both tweens jump to their ends, the callback between them runs
    // once, and done counts the child's completion plus the sequence's.
    t.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(done, 2);
}

TEST_F(SequenceTest, KilledChildIsSkipped) {
    float a = 0.0f, b = 0.0f;
    Tween childA = Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence s = Tweens::Sequence();
    s.Append(childA).Join(Tweens::To(&b, 1.0f, 1.0f).SetEase(Ease::Linear));
    Run(0.5f);
    // Only a freezes at its halfway value. The sequence keeps running and brings b to its end.
    childA.Kill();
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, NestedSequenceAndEmptySequence) {
    float a = 0.0f;
    Sequence inner = Tweens::Sequence();
    inner.AppendInterval(0.5f).Append(Tweens::To(&a, 1.0f, 0.5f).SetEase(Ease::Linear));
    Sequence outer = Tweens::Sequence();
    // The intervals add up: a starts at 0.25 + 0.5 = 0.75 s, so at 1.0 s it is halfway through its
    // 0.5 s.
    outer.AppendInterval(0.25f).Append(inner);
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(0.3f);
    EXPECT_EQ(a, 1.0f);

    int done = 0;
    // With nothing on its timeline, the sequence still completes once on the next tick, although
    // no handle to it is kept.
    Tweens::Sequence().OnComplete([&] { ++done; });
    Run(0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, MisuseIsReportedAndIgnored) {
    LogCapture log;
    float a = 0.0f;
    Tween loose = Tweens::To(&a, 1.0f, 1.0f).SetLoops(-1);
    Sequence s = Tweens::Sequence();
    // An endless child would give the sequence no end, so it is reported and counted as a single
    // 1.0 s pass.
    s.Append(loose);
    EXPECT_TRUE(log.Contains("plays once inside a sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Sequence inner = Tweens::Sequence();
    inner.AppendInterval(0.5f);
    s.Append(inner);
    inner.Append(s);  // would contain itself
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    inner.Append(inner);
    // Three calls so far were misuse, but the capture holds only two entries of type Error.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.2f);
    // The tick above started the sequence, so this append is refused and the length stays at 1.0 +
    // 0.5 s.
    s.Append(Tweens::To(&a, 2.0f, 1.0f));
    EXPECT_TRUE(log.Contains("sequence that has started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
}

}  // namespace
}  // namespace engine
