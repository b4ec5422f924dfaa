/*
 * Checks which level data a sequence returns for a level number, without a manager and without
 * loading a level. Three kinds are covered: a plain loop that returns to a reset index, the same
 * with a hub for negative numbers, and a seeded one built from loops and steps. The levels are
 * empty data assets told apart by pointer or name, so expectations can be written as short tables
 * of entries. Make puts the assets into the shared store, and the fixture clears it after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/scene/world.h"
#include "toolkit/level_manager/level_sequence_by_loop_and_hub.h"
#include "toolkit/level_manager/level_sequence_by_loop_and_step.h"
#include "toolkit/level_manager/scene_level_data.h"
#include "toolkit/level_manager/template_level_data.h"

namespace {

using DrovaneTools::Levels::LevelData;
using DrovaneTools::Levels::LevelSequenceByLoop;
using DrovaneTools::Levels::LevelSequenceByLoopAndHub;
using DrovaneTools::Levels::LevelSequenceByLoopAndStep;
using DrovaneTools::Levels::SceneLevelData;
using DrovaneTools::Levels::TemplateLevelData;
using engine::Ref;

class LevelSequenceTest : public ::testing::Test {
protected:
    // The test's local sequences and a derived fixture's lists are already destroyed when this
    // runs, so their references are gone before the store is emptied.
    ~LevelSequenceTest() override { engine::Assets::Clear(); }
    // The raw pointer is taken before the move because data is empty afterwards; the store owns
    // the asset from then on.
    template <class T>
    LevelData* Make(const std::string& name) {
        auto data = std::make_unique<T>();
        T* raw = data.get();
        engine::Assets::Add(name, std::move(data));
        return raw;
    }
    // The prefix keeps names distinct, since the store is not cleared between the cases of one
    // test.
    std::vector<Ref<LevelData>> Levels(int count, const std::string& prefix = "L") {
        std::vector<Ref<LevelData>> out;
        for (int i = 0; i < count; ++i)
            out.emplace_back(Make<TemplateLevelData>(prefix + std::to_string(i)));
        return out;
    }
    // Maps null to a word, so that a missing level shows up as a readable mismatch and not as a
    // crash.
    static std::string NameOf(LevelData* level) { return level ? level->GetName() : "none"; }
    engine::World world;
};

// Numbers below the level count pick their own entry; later ones cycle through the entries from
// the reset index on. With 5 levels and reset 2 the cycle is 2, 3, 4, so number 8 gives 2 + (8 -
// 5) % 3 = 2. A reset index at the last entry repeats that entry for good.
TEST_F(LevelSequenceTest, LoopSequencesPlayInOrderThenLoopFromTheResetIndex) {
    struct Case {
        int levels, reset;
        std::vector<int> entries;  // the entry played for the numbers 0, 1, 2, ...
    };
    const Case cases[] = {
        {5, 2, {0, 1, 2, 3, 4, 2, 3, 4, 2, 3}},
        {3, 0, {0, 1, 2, 0, 1, 2, 0}},
        {3, 2, {0, 1, 2, 2, 2}},
        {1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, reset " + std::to_string(c.reset));
        LevelSequenceByLoop sequence;
        sequence.m_levelsData = Levels(c.levels, "L" + std::to_string(c.levels) + "r" + std::to_string(c.reset) + "_");
        sequence.m_resetIndex = c.reset;
        for (size_t number = 0; number < c.entries.size(); ++number)
            EXPECT_EQ(sequence.GetLevel(static_cast<int>(number)), sequence.m_levelsData[c.entries[number]].Get())
                << "level number " << number;
    }
}

TEST_F(LevelSequenceTest, TheHubIsPlayedForNegativeNumbersAndListedWithTheSceneLevels) {
    LevelSequenceByLoopAndHub sequence;
    sequence.m_hubData = Make<SceneLevelData>("Hub");
    sequence.m_levelsData = {Make<SceneLevelData>("A"), Make<TemplateLevelData>("B"), Make<SceneLevelData>("C")};
    sequence.m_resetIndex = 1;
    // Starts at number -2, hence the + 2 in the lookup. With reset index 1, number 3 returns to B,
    // number 4 gives C and number 5 gives B again.
    const std::vector<std::string> expected = {"Hub", "Hub", "A", "B", "C", "B", "C", "B"};
    for (int number = -2; number < 6; ++number)
        EXPECT_EQ(NameOf(sequence.GetLevel(number)), expected[static_cast<size_t>(number + 2)]) << number;

    std::vector<std::string> scenes;
    // The hub comes first, then the scene levels in list order; B is left out because it is a
    // template level.
    for (SceneLevelData* s : sequence.GetSceneLevelsData())
        scenes.push_back(s->GetName());
    EXPECT_EQ(scenes, (std::vector<std::string>{"Hub", "A", "C"}));
}

// The numbers 5 and 4 lie past the three levels, so their answer depends on the reset index. A
// reset index of 3 would leave a cycle of 3 - 3 = 0 entries to pick from.
TEST_F(LevelSequenceTest, BadLoopDataGivesNoLevelAndSaysWhy) {
    struct Case {
        const char* what;
        int levels, reset, number;
    };
    const Case cases[] = {
        {"reset index at the level count", 3, 3, 5},
        {"negative reset index", 3, -1, 4},
        {"negative level number", 3, 0, -1},
        {"no levels", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSequenceByLoop sequence;
        sequence.SetName("Broken");
        sequence.m_levelsData = Levels(c.levels, std::string("bad") + c.what);
        sequence.m_resetIndex = c.reset;
        // A new capture for each case, so a message from an earlier case cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_EQ(sequence.GetLevel(c.number), nullptr);
        EXPECT_TRUE(log.Contains("Level sequence 'Broken' has no level " + std::to_string(c.number)));
    }
}

// Sequences filled from one fixture share the same level lists, so their answers can be compared
// directly.
class StepSequenceTest : public LevelSequenceTest {
protected:
    // Two loops: from 0, one step of three levels; from 6, a step of two and a step of four.
    void Fill(LevelSequenceByLoopAndStep& sequence, int seed) {
        sequence.m_seed = seed;
        // The counter gives every call its own asset name, as one test fills several sequences.
        sequence.m_defaultlevel = Make<TemplateLevelData>("Default" + std::to_string(counter_++));
        LevelSequenceByLoopAndStep::Loop early;
        early.m_levelMin = 0;
        early.m_steps.push_back({early3_});
        LevelSequenceByLoopAndStep::Loop late;
        late.m_levelMin = 6;
        late.m_steps.push_back({late2_});
        late.m_steps.push_back({late4_});
        sequence.m_loops = {early, late};
    }
    void SetUp() override {
        early3_ = Levels(3, "E");
        late2_ = Levels(2, "P");
        late4_ = Levels(4, "Q");
    }
    std::vector<Ref<LevelData>> early3_, late2_, late4_;
    int counter_ = 0;
};

// Order comes from the seed alone: equal seeds must agree over 60 numbers, and seeds 7 and 8 must
// differ somewhere.
TEST_F(StepSequenceTest, TheSameSeedGivesTheSameLevelsAndEachPassPlaysEveryLevelOnce) {
    LevelSequenceByLoopAndStep first, second, other;
    Fill(first, 7);
    Fill(second, 7);
    Fill(other, 8);
    std::vector<std::string> a, b, c;
    for (int number = 0; number < 60; ++number) {
        a.push_back(NameOf(first.GetLevel(number)));
        b.push_back(NameOf(second.GetLevel(number)));
        c.push_back(NameOf(other.GetLevel(number)));
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "another seed plays another order";

    // Numbers 0..5: the early loop's one step, two passes of its three levels.
    for (int pass = 0; pass < 2; ++pass) {
        // Three picks in a row that form a set of three names cannot contain a repeat, so the
        // order within a pass is left free.
        const std::set<std::string> seen(a.begin() + pass * 3, a.begin() + pass * 3 + 3);
        EXPECT_EQ(seen, (std::set<std::string>{"E0", "E1", "E2"})) << "pass " << pass;
    }
    // From 6 the late loop alternates its steps: even offsets from the two-level step, odd from the four.
    for (int number = 6; number < 60; ++number)
        EXPECT_EQ(a[static_cast<size_t>(number)][0], (number - 6) % 2 == 0 ? 'P' : 'Q') << number;

    // Asking again from the start, after number 59 was served, shows that an answer depends on the
    // number and not on earlier calls.
    for (int number = 0; number < 60; ++number)
        EXPECT_EQ(NameOf(first.GetLevel(number)), a[static_cast<size_t>(number)]) << "asked again: " << number;
}

TEST_F(StepSequenceTest, NumbersBelowEveryLoopAndSequencesWithoutLoops) {
    LevelSequenceByLoopAndStep empty;
    empty.m_defaultlevel = Make<TemplateLevelData>("Fallback");
    for (int number : {-3, 0, 12})
        EXPECT_EQ(NameOf(empty.GetLevel(number)), "Fallback");

    // A first loop from 4 with two steps: -1 is raised by whole rounds of two to 5.
    LevelSequenceByLoopAndStep late, reference;
    // Two identical sequences, so that the question put to one cannot influence the answer of the
    // other.
    for (auto* s : {&late, &reference}) {
        LevelSequenceByLoopAndStep::Loop loop;
        loop.m_levelMin = 4;
        loop.m_steps = {{late2_}, {late4_}};
        s->m_loops = {loop};
        s->m_seed = 3;
    }
    // Raising by whole rounds keeps the step: -1 becomes 5, offset 1 from the loop's start, which
    // is the second step, while 2 becomes 4 and lands on the first.
    EXPECT_EQ(late.GetLevel(-1), reference.GetLevel(5));
    EXPECT_EQ(late.GetLevel(2), reference.GetLevel(4));

    LevelSequenceByLoopAndStep noSteps;
    noSteps.SetName("NoSteps");
    // A round here is zero steps long, so adding rounds would never lift 1 to the loop's start at
    // 4.
    noSteps.m_loops.push_back({});
    noSteps.m_loops.back().m_levelMin = 4;
    engine::LogCapture log;
    EXPECT_EQ(noSteps.GetLevel(1), nullptr) << "returns instead of raising forever";
    EXPECT_TRUE(log.Contains("'NoSteps': the first loop has no steps"));
}

// Seeds of zero and below are valid too. Six entries with six distinct pointers mean that nothing
// was dropped or doubled.
TEST_F(StepSequenceTest, ShuffleOrderedIsARepeatablePermutation) {
    const auto list = Levels(6, "S");
    for (int seed : {0, 1, 42, -5}) {
        const auto order = LevelSequenceByLoopAndStep::ShuffleOrdered(list, seed);
        EXPECT_EQ(order, LevelSequenceByLoopAndStep::ShuffleOrdered(list, seed)) << seed;
        ASSERT_EQ(order.size(), list.size());
        EXPECT_EQ(order.front(), list.front()) << "the first entry stays first";
        std::set<LevelData*> distinct;
        for (const auto& level : order)
            distinct.insert(level.Get());
        EXPECT_EQ(distinct.size(), list.size()) << seed;
    }
}

}  // namespace
