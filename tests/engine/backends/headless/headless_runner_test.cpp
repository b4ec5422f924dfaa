#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/core/clock.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace {

// Notes what the installed clock says in every frame, against the World's unscaled time.
class ClockProbe final : public engine::Component {
public:
    std::vector<int64_t> clockMs;
    std::vector<double> unscaled;

protected:
    void Update() override {
        clockMs.push_back(engine::Clock::Get().UnixMilliseconds());
        unscaled.push_back(engine::Time::unscaledTime());
    }
};

// During each frame the clock reads its start plus the World's unscaled time, whatever the time
// scale, and an hour of 1/60 s frames is an hour on the clock, not a few ms short.
TEST(HeadlessRunner, TheSimulatedClockMovesWithEachFramesTime) {
    constexpr int64_t kStart = 1'800'000'000'000;
    engine::SimulatedClock clock(kStart, 60);
    const engine::Clock::InstallScope installed(&clock);
    engine::World world;
    auto* probe = world.CreateObject("Probe")->AddComponent<ClockProbe>();
    engine::Time::SetTimeScale(0.0f);
    engine::HeadlessRunner runner(world);
    runner.SetClock(&clock);
    runner.Run(216'000);

    ASSERT_EQ(probe->clockMs.size(), 216'000u);
    for (size_t i = 0; i < probe->clockMs.size(); i += 997)
        ASSERT_NEAR(static_cast<double>(probe->clockMs[i] - kStart), probe->unscaled[i] * 1000.0, 1.0) << i;
    EXPECT_NEAR(static_cast<double>(clock.UnixMilliseconds() - kStart), 3'600'000.0, 1.0);
    EXPECT_EQ(clock.LocalNow().hour - clock.UtcNow().hour, 1);
}

TEST(SimulatedClock, NeverRunsBackAndSeedsGiveTheirOwnStart) {
    engine::SimulatedClock clock(1000, 0);
    clock.Advance(0.5);
    clock.Advance(-10.0);
    EXPECT_EQ(clock.UnixMilliseconds(), 1500);
    EXPECT_EQ(engine::SimulatedClock::StartForSeed(7), engine::SimulatedClock::StartForSeed(7));
    EXPECT_NE(engine::SimulatedClock::StartForSeed(7), engine::SimulatedClock::StartForSeed(8));
    EXPECT_EQ(engine::SimulatedClock::StartForSeed(0) % 1000, 0) << "whole seconds";
    EXPECT_EQ(engine::DateTimeFromUnixMs(engine::SimulatedClock::StartForSeed(0)).ToIso8601(true),
              "2026-01-01T00:00:00.000Z");
}

}  // namespace
