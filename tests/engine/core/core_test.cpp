/*
 * Tests the engine's random numbers, clock and log, which are reached through static calls and so
 * share state across the whole program. The clock and log tests therefore put back what they
 * change: the installed clock, the echo level and their listeners. The random tests instead set a
 * seed before drawing, so their results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {
namespace {

TEST(Random, RangesHonourTheirBoundsAndSeedsRepeat) {
    Random::InitState(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an integer range is excluded";
        const float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // With 3 excluded, 2 is the largest possible draw; the flags gather over the loop to prove
        // both ends are reachable.
        sawMin |= v == 0;
        sawMax |= v == 2;
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range has no value to pick, so the lower argument comes back.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);

    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::value();
    Random::InitState(42);
    // The same calls in the same order after the same seed must match exactly, floats included.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(Clock, DateConversionsAndADrivenClock) {
    struct Case {
        int64_t ms;
        const char* iso;
    };
    // The rows cover the epoch, a leap day in a century year, a millisecond part and a time before
    // 1970. For -1000 the conversion must round down to the previous day; rounding toward zero
    // would land on the wrong date.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {951782400000, "2000-02-29T00:00:00.000Z"},
        {1798070400123, "2026-12-24T00:00:00.123Z"},
        {-1000, "1969-12-31T23:59:59.000Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeFromUnixMs(c.ms).ToIso8601(true), c.iso);
        EXPECT_EQ(UnixMsFromDateTime(DateTimeFromUnixMs(c.ms)), c.ms);
    }
    ManualClock clock(0, 120);
    Clock::Install(&clock);
    clock.AdvanceSeconds(42.5);
    // The half second is dropped from 42.5. The 120 is an offset in minutes, so 00:00:42 UTC reads
    // as hour 2 locally.
    EXPECT_EQ(Clock::Get().UnixSeconds(), 42);
    EXPECT_EQ(Clock::Get().LocalNow().hour, 2);
    // Must happen before the local clock goes out of scope, as its address was installed.
    Clock::Install(nullptr);
    EXPECT_GT(Clock::Get().UnixSeconds(), 1700000000);
}

TEST(Log, ListenersAndCaptureSeeEveryEntryInOrder) {
    LogCapture capture;
    std::vector<std::string> seen;
    const int id = Log::AddListener([&](const LogEntry& e) { seen.push_back(e.message); });
    Log::Message("one");
    Log::Warning("two");
    Log::Error("three");
    // After this "four" reaches only the capture. The listener refers to the local vector, so it
    // must not outlive the test.
    Log::RemoveListener(id);
    Log::Message("four");
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(capture.All(), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
    EXPECT_EQ(capture.Messages(LogType::Error), std::vector<std::string>{"three"});
}

// The echo level keeps lesser entries off stderr; listeners still see them all.
TEST(Log, TheEchoLevelQuietsStderrButNotTheListeners) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a wasm program's stderr cannot be captured";
#endif
    std::vector<std::string> seen;
    const int id = Log::AddListener([&](const LogEntry& e) { seen.push_back(e.message); });
    struct Case {
        LogType least;
        const char* echoed;
    };
    for (const Case c : {Case{LogType::Message, "one\nwarning: two\nerror: three\n"},
                         Case{LogType::Warning, "warning: two\nerror: three\n"},
                         Case{LogType::Error, "error: three\n"}}) {
        seen.clear();
        Log::SetEchoLevel(c.least);
        // Capture is started afresh for each level and ended by reading it, so the expected text
        // holds one round of entries.
        testing::internal::CaptureStderr();
        Log::Message("one");
        Log::Warning("two");
        Log::Error("three");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.echoed);
        EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    }
    Log::SetEchoLevel(LogType::Message);
    Log::RemoveListener(id);
}

}  // namespace
}  // namespace engine
