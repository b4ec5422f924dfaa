/*
 * Checks the static Analytics calls and the play-time clock behind them. Level and step objects
 * turn calls into game-analytics records, and the duration they report is the play time between
 * start and end, not wall-clock time. The fixture runs the toolkit's start-up in a world; its
 * Frame() moves the clock and ticks the world together, because play time grows frame by frame.
 * The last test leaves start-up out and shows that events get through without it.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/plexa_manager/analytics.h"
#include "toolkit/sdk/plexa_manager/analytics_time.h"

namespace AnalyticsTests {

using DrovaneTools::PlexaManager::Analytics;
using DrovaneTools::PlexaManager::AnalyticsTime;

class PlexaManagerTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        DrovaneTools::RunStartup(world);
        world.Tick(0.02f);  // AnalyticsTime's first frame reads the clock
        // Drops what start-up reported, so a test sees its own records alone.
        recorder->Clear();
    }
    // One frame that took `wallSeconds` on the wall clock.
    void Frame(double wallSeconds) {
        // The clock has to move before the tick, because AnalyticsTime reads it during the frame.
        // The 0.02 s handed to Tick does not enter the play time: a frame of 0.25 s on the clock
        // adds 0.25.
        clock.AdvanceSeconds(wallSeconds);
        world.Tick(0.02f);
    }

    engine::World world;
};

TEST_F(PlexaManagerTest, PlayTimeCountsEachFrameButAtMostOneSecondOfIt) {
    ASSERT_NE(AnalyticsTime::Instance(), nullptr) << "created at start-up";
    // Each row is a frame's length on the clock and what it adds, which is the length held between
    // 0 and 1 second: 5.0 adds 1.0 and -30.0 adds 0.0. The 0.5 after the step back shows that
    // counting goes on from the new clock reading.
    const struct {
        double frame;
        float added;
    } cases[] = {
        {0.25, 0.25f}, {5.0, 1.0f},    // a pause or a spell in the background
        {1.0, 1.0f},   {-30.0, 0.0f},  // the clock set back takes nothing away
        {0.5, 0.5f},
    };
    for (const auto& c : cases) {
        // Play time adds up across the rows, so each one is judged by its difference.
        const float before = AnalyticsTime::SessionPlaytime();
        Frame(c.frame);
        EXPECT_FLOAT_EQ(AnalyticsTime::SessionPlaytime() - before, c.added) << "frame of " << c.frame << " s";
    }
}

TEST_F(PlexaManagerTest, ScoreAfterSetWorldNamesLevelAndWorld) {
    Analytics::LevelEvent& level = Analytics::GetLevel(5);
    // The world stays set on the level object, so the Score, Money, Progression and reward reports
    // below all end in World_0002.
    level.SetWorld(2);
    level.Score(10);
    // One call, two records: 3.5 as the claimable money and 20 as the total.
    level.Money(3.5f, 20.0f);
    level.Progression(0.75f);
    level.IncrementalOfflineReward(12.0f);
    level.CustomEvent("Door");  // named by the level alone, not its world
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"design","id":"Score:Level_0005:World_0002","value":10.0})",
            R"({"sdk":"game-analytics","kind":"design","id":"ClaimableMoney:Level_0005:World_0002","value":3.5})",
            R"({"sdk":"game-analytics","kind":"design","id":"TotalMoney:Level_0005:World_0002","value":20.0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Progression:Level_0005:World_0002","value":0.75})",
            R"({"sdk":"game-analytics","kind":"design","id":"OfflineReward:Level_0005:World_0002","value":12.0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Level_0005:Door"})",
        }));
    // The same number gives the same object again, so a world set on it still holds for later
    // reports.
    EXPECT_EQ(&Analytics::GetLevel(5), &level);
    EXPECT_EQ(Analytics::bLevelEvent(), &level);
}

TEST_F(PlexaManagerTest, LevelProgressionReportsTheIdAndThePlayTimeSinceItsStart) {
    // With an id, start and completion are each reported twice, once under the index and once
    // under the id with its LvlId_ prefix. The time, reset and skip records use the index alone.
    Analytics::LevelEvent& level = Analytics::GetLevel(7, "forest");
    EXPECT_EQ(level.index, "Level_0007");
    EXPECT_EQ(level.id, "LvlId_forest");
    level.ProgressionStart();
    // Both frames stay below the one-second cap, so the completion reports 0.5 + 0.75 = 1.25
    // seconds.
    Frame(0.5);
    Frame(0.75);
    level.ProgressionComplete();
    level.Reset();
    level.Skip();
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0007"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["LvlId_forest"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0007"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["LvlId_forest"]})",
            R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0007","value":1.25})",
            R"({"sdk":"game-analytics","kind":"design","id":"Reset:Level_0007"})",
            R"({"sdk":"game-analytics","kind":"design","id":"Skip:Level_0007"})",
        }));
}

TEST_F(PlexaManagerTest, StepsReportTwoProgressionLevels) {
    Analytics::LevelEvent& level = Analytics::GetLevel(1);
    // Steps are kept by number inside their level. A progression record lists both names,
    // Level_0001 and Part_0002, while event ids join them with a colon.
    Analytics::LevelEvent::StepEvent& step = level.GetStep(2);
    EXPECT_EQ(&level.GetStep(2), &step);
    step.ProgressionStart();
    // A single frame of 5 seconds counts as 1 second of play, so the failure reports a time of
    // 1.0.
    Frame(5.0);
    step.ProgressionFailed();
    step.CustomEvent("Jump", 4.0f);
    step.Skip();
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0001","Part_0002"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"fail","levels":["Level_0001","Part_0002"]})",
            R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0001:Part_0002","value":1.0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Level_0001:Part_0002:Jump","value":4.0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Skip:Level_0001:Part_0002"})",
        }));
}

TEST_F(PlexaManagerTest, TextEventsCarryTheirValueInTheId) {
    Analytics::LevelEvent& level = Analytics::GetLevel(12345);
    level.PlayerPerformance("Hits", 3);
    level.PlayerPerformance("Speed", 2.5f);
    level.PlayerPerformance("Class", "Rogue");
    // Here the given name opens the id with Lvl added, "Speed" becoming SpeedLvl, whereas
    // PlayerPerformance starts with its fixed word and puts the given name after the level.
    level.IncrementalUpgrade("Speed", 4);
    std::vector<std::string> ids;
    for (const JournalRecord& r : recorder->Of("game-analytics", "design")) {
        // The value is already part of the id as text (3, 2.5 or Rogue), so the record must have
        // no value field besides.
        EXPECT_FALSE(r.contains("value")) << r.dump();
        ids.push_back(r["id"]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "PlayerPerformance:Level_12345:Hits:3",
                       "PlayerPerformance:Level_12345:Speed:2.5",
                       "PlayerPerformance:Level_12345:Class:Rogue",
                       "SpeedLvl:Level_12345:4",
                   }));
}

using ToolkitAnalyticsTest = AnalyticsFixture;

TEST_F(ToolkitAnalyticsTest, EventsGoStraightToTheSdkEvenBeforeStartUp) {
    engine::World world;  // no start-up: no SDK root, no play-time clock
    Analytics::CustomEvent("Direct");
    // No start was reported and no play-time clock exists, yet the time record is still sent, with
    // 0.0 as its value.
    Analytics::GetLevel(2).ProgressionComplete();
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"design","id":"Direct"})",
            R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0002"]})",
            R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0002","value":0.0})",
        }));
}

}  // namespace AnalyticsTests
