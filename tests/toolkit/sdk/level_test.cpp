/*
 * Checks what the per-level analytics objects report and under which event names. The fixture
 * installs the recorder, sets up the SDK in a world of its own and clears the start-up calls, so
 * the recorded lines come from the test alone. Time moves by ticking that world, which makes the
 * reported durations exact. Calls go through the analytics manager and its level objects to the
 * recorder, and most tests compare the result as JSON text, in order.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/sdk/analytics/analytics_manager.h"
#include "toolkit/sdk/analytics/level.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/sdk_setup.h"

namespace AnalyticsTests {

using Drovane::PlexaSDK::Analytics::ILevel;
using Drovane::PlexaSDK::Analytics::Level;

class LevelTest : public AnalyticsFixture {
protected:
    // The base set-up has to run first: it installs the recorder that receives the SDK's start-up
    // calls, and recorder is null until then.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        Drovane::SDKSetup::SetupSDK(world);
        recorder->Clear();  // start-up reports are another test's business
    }
    Drovane::PlexaSDK::Analytics::AnalyticsManager& Analytics() { return *DrovaneSDK::Analytics(); }
    // Ticks whole frames and so rounds up: 1.2 seconds at the default frame runs three ticks, 1.5
    // seconds. Half a second is exact in binary, so 42 seconds are 84 ticks with no drift, and
    // tests can expect 42.0. A frame such as 0.1 would add rounding errors.
    void RunSeconds(float seconds, float frame = 0.5f) {
        for (float t = 0; t < seconds; t += frame)
            world.Tick(frame);
    }

    engine::World world;
};

TEST_F(LevelTest, OneObjectPerLevelNameWhetherAskedByNumberOrText) {
    ILevel& byNumber = Analytics().GetLevel(3);
    EXPECT_EQ(&Analytics().GetLevel(3), &byNumber);
    EXPECT_EQ(&Analytics().GetLevel("3"), &byNumber);
    // "03" gets an object of its own although its formatted name, Level_0003, is the same, so the
    // two would report under one name while keeping separate start times.
    EXPECT_NE(&Analytics().GetLevel("03"), &byNumber) << "names are compared as text";
    EXPECT_EQ(static_cast<Level&>(byNumber).FormattedLevelNumber(), "Level_0003");
    EXPECT_EQ(static_cast<Level&>(byNumber).LevelNumber(), "3");
}

// Padding applies when there is nothing but digits, so the empty name becomes 0000. Longer numbers
// are not cut, and one other character, as in "-3" or "3a", leaves the name unpadded.
TEST(LevelName, DigitsArePaddedToFourAndOtherNamesKeptAsTheyAre) {
    const struct {
        const char* name;
        const char* formatted;
    } cases[] = {
        {"7", "Level_0007"},    {"12345", "Level_12345"}, {"Boss", "Level_Boss"}, {"", "Level_0000"},
        {"0042", "Level_0042"}, {"-3", "Level_-3"},       {"3a", "Level_3a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Level::Format(c.name), c.formatted) << "name '" << c.name << "'";
}

TEST_F(LevelTest, CompletionReportsTheUnscaledSecondsSinceTheStart) {
    engine::Time::SetTimeScale(0.5f);  // slowed game time must not shorten the reported time
    // Moves the start away from zero. Measured from app start the result would be 45 and in scaled
    // time 21, so 42.0 can only be the unscaled time since ProgressionStart.
    RunSeconds(3.0f);
    Analytics().GetLevel(3).ProgressionStart();
    RunSeconds(42.0f);
    // The level is fetched again, as a game would do it. This works because the manager returns
    // the same object, which still holds the start time.
    Analytics().GetLevel(3).ProgressionComplete();
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0003"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0003"],"score":0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0003","value":42.0})",
        }));
}

TEST_F(LevelTest, FailureAlsoPostsTheTimeAndAStartInAnEarlierRunDoesNotCount) {
    // Without these ticks the time would be 0 and could not be told from a value that was never
    // set.
    RunSeconds(5.0f);
    Analytics().GetLevel(8).ProgressionFailed();  // never started in this run: measured from app start
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"progression","status":"fail","levels":["Level_0008"],"score":0})",
            R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0008","value":5.0})",
        }));
}

TEST_F(LevelTest, ChainedReportsNameTheirEventsAfterTheLevel) {
    Analytics()
        .GetLevel(12)
        .Score(250)
        .Progression(40)
        .EarnMoney(15, 300)
        .Reset()
        .Skip()
        .CustomEvent("Opened")
        .CustomEvent("Money", 120.5f);
    // Built-in reports put their word before the level, as in "Skip:Level_0012", and custom events
    // put it after. EarnMoney sends two events, the claimable amount and then the total. Score and
    // Reset share the bare level name, Reset with 0. A custom event without a value has no value
    // field at all, unlike Skip, which sends 0.0.
    EXPECT_EQ(Lines("game-analytics"),
              (std::vector<std::string>{
                  R"({"sdk":"game-analytics","kind":"design","id":"Level_0012","value":250.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"Progression:Level_0012","value":40.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"ClaimableMoney:Level_0012","value":15.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"TotalMoney:Level_0012","value":300.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"Level_0012","value":0.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"Skip:Level_0012","value":0.0})",
                  R"({"sdk":"game-analytics","kind":"design","id":"Level_0012:Opened"})",
                  R"({"sdk":"game-analytics","kind":"design","id":"Level_0012:Money","value":120.5})",
              }));
}

TEST_F(LevelTest, WhatTheGameSendsAtLevelStartAndEnd) {
    Analytics()
        .GetLevel(3)
        .ProgressionStart()
        .CustomEvent("Money", 120.0f)
        .CustomEvent("IsLuckyStorage", 1.0f);
    // What a restarted game asks to learn whether its last report went out.
    auto last = recorder->LastProgression();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, Drovane::Services::ProgressionStatus::Start);
    EXPECT_EQ(last->level, "Level_0003");
    RunSeconds(10.0f);
    Analytics().GetLevel(3).ProgressionComplete().CustomEvent("Money", 95.0f);
    last = recorder->LastProgression();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, Drovane::Services::ProgressionStatus::Complete);
    std::vector<std::string> ids;
    // Design records are labelled by their id; progression records have none and fall back to
    // their status.
    for (const JournalRecord& r : recorder->Of("game-analytics"))
        ids.push_back(r["kind"].get<std::string>() + " " + r.value("id", r.value("status", std::string())));
    // The time event comes between "complete" and the second Money, because ProgressionComplete
    // sends it before returning the level for the chained call.
    EXPECT_EQ(ids, (std::vector<std::string>{"progression start", "design Level_0003:Money",
                                             "design Level_0003:IsLuckyStorage", "progression complete",
                                             "design Time:Level_0003", "design Level_0003:Money"}));
    EXPECT_TRUE(recorder->Of("attribution", "event").empty()) << "level events are not the attribution SDK's";
}

TEST_F(LevelTest, ForwardingCallsGoStraightToTheInternalManager) {
    // These calls skip the level objects, so "Tutorial" gets no "Level_" prefix, the score is the
    // one passed in, and no time event follows.
    Analytics().LevelStarted("Tutorial");
    Analytics().LevelPassed("Tutorial", 3);
    Analytics().LevelFailed("Tutorial", 1);
    Analytics().CustomEvent("Opened");
    Analytics().CustomEvent("Spent", 2.5f);
    EXPECT_EQ(
        Lines("game-analytics"),
        (std::vector<std::string>{
            R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Tutorial"]})",
            R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Tutorial"],"score":3})",
            R"({"sdk":"game-analytics","kind":"progression","status":"fail","levels":["Tutorial"],"score":1})",
            R"({"sdk":"game-analytics","kind":"design","id":"Opened"})",
            R"({"sdk":"game-analytics","kind":"design","id":"Spent","value":2.5})",
        }));
}

TEST(LevelRun, ANewRunStartsWithNoLevels) {
    auto recorder = AnalyticsRecorder::Install();
    {
        // The inner scope destroys the first run's world before the second is set up. Both runs
        // ask for level 1, so an object left over from the first would be found again.
        engine::World world;
        Drovane::SDKSetup::SetupSDK(world);
        DrovaneSDK::Analytics()->GetLevel(1).ProgressionStart();
    }
    engine::World world;
    Drovane::SDKSetup::SetupSDK(world);
    // Drops the first run's start, so the single progression counted below must come from the
    // second run.
    recorder->Clear();
    // A level kept from the last run would report to that run's freed manager.
    DrovaneSDK::Analytics()->GetLevel(1).ProgressionStart();
    EXPECT_EQ(recorder->Of("game-analytics", "progression").size(), 1u);
    // Undoes Install by hand, since this test has no fixture whose TearDown would do it.
    Drovane::Services::AnalyticsServices::UseJournal();
}

}  // namespace AnalyticsTests
