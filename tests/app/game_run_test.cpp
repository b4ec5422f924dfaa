/*
 * Plays the game headless from the command line and judges it from outside, by exit code, the JSON
 * summary in its output, stored preferences and the analytics journal. Tests that play own a
 * temporary folder, which Args puts on the command line, so runs given the same folder continue
 * one saved game. The order of runs therefore matters within a test: each starts from what the one
 * before it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_folder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Whether the journal holds a game-analytics record of this kind with these members.
bool Holds(const std::vector<json>& journal, const std::string& kind, const json& members) {
    // Members not asked for are ignored, and so is the record's place in the journal; an empty
    // `members` matches on the kind alone.
    for (const json& r : journal) {
        // A record without one of these keys reads as "" and is skipped.
        if (r.value("sdk", "") != "game-analytics" || r.value("kind", "") != kind) continue;
        bool all = true;
        // The key is tested first because reading a missing key of a const json is undefined
        // behaviour.
        for (auto it = members.begin(); it != members.end() && all; ++it)
            all = r.contains(it.key()) && r[it.key()] == it.value();
        if (all) return true;
    }
    return false;
}

std::string Args(const sy_test::TempDir& dir, const std::string& args) {
    return sy_test::InFolder(dir.path(), args);
}

// Reads the folder's whole journal, so after a second run the result still begins with the first
// run's records.
std::vector<json> Journal(const sy_test::TempDir& dir) {
    return sy_test::ReadJournal(dir.path());
}

// The bot plays a fresh install through three rows; everything a player keeps is in the data
// folder, and the next run goes on from there.
TEST(GameRun, AutoplayCompletesLevelsAndTheNextRunContinuesFromThem) {
    sy_test::TempDir dir;
    const sy_test::ProgramResult first =
        sy_test::RunStorageYard(Args(dir, "--headless --autoplay --levels 3 --seed 7"));
    ASSERT_EQ(first.code, 0) << first.out;
    const json summary = sy_test::SummaryLine(first.out);
    EXPECT_EQ(summary["levelsCompleted"], 3) << first.out;
    // The stored level is the next one to play: starting at 1 and completing three leaves 4.
    EXPECT_EQ(summary["level"], 4);
    EXPECT_GT(summary["frames"].get<int>(), 0);
    EXPECT_GT(summary["simSeconds"].get<double>(), 0.0);
    EXPECT_TRUE(summary.contains("wallSeconds"));
    EXPECT_TRUE(summary.contains("money"));

    const sy_test::ProgramResult level = sy_test::RunStorageYard(Args(dir, "prefs get level"));
    EXPECT_EQ(level.code, 0) << level.out;
    EXPECT_EQ(level.out, "4\n");

    const std::vector<json> journal = Journal(dir);
    for (const char* name : {"Level_0001", "Level_0002", "Level_0003"}) {
        SCOPED_TRACE(name);
        // The inner braces build a one-element array, so `levels` has to equal ["Level_0001"] and
        // not the bare string.
        EXPECT_TRUE(Holds(journal, "progression", {{"status", "start"}, {"levels", {name}}}));
        EXPECT_TRUE(Holds(journal, "progression", {{"status", "complete"}, {"levels", {name}}}));
        EXPECT_TRUE(Holds(journal, "design", {{"id", std::string(name) + ":Money"}}));
        EXPECT_TRUE(Holds(journal, "design", {{"id", std::string(name) + ":IsLuckyStorage"}}));
        EXPECT_TRUE(Holds(journal, "design", {{"id", std::string("Time:") + name}}));
    }
    // The limit ends the run before the fourth level is started, which leaves that start record to
    // the second run below.
    EXPECT_FALSE(Holds(journal, "progression", {{"status", "start"}, {"levels", {"Level_0004"}}}));
    // The value counts game launches in this folder: 1 here and 2 after the second run, as the
    // prefs commands in between do not add to it.
    EXPECT_TRUE(Holds(journal, "design", {{"id", "AppLaunch"}, {"value", 1.0}}));

    // The tutorial flags and the economy values are kept too.
    for (const char* key : {"itemPickUpFTUEComplete", "unlockAreaFTUEComplete", "dropItemFTUEComplete"}) {
        const sy_test::ProgramResult flag = sy_test::RunStorageYard(Args(dir, std::string("prefs get ") + key));
        EXPECT_EQ(flag.out, "1\n") << key << ": " << flag.out;
    }
    const sy_test::ProgramResult price = sy_test::RunStorageYard(Args(dir, "prefs get lastStorageUnlockPrice"));
    // Getting an absent key exits with 1, so the exit code alone shows that a price was stored,
    // whatever its amount.
    EXPECT_EQ(price.code, 0) << "a storage was bought, so its price is stored: " << price.out;

    // A second run over the same folder: one more session, the money as it was left, and the next
    // level it completes is the fourth.
    const sy_test::ProgramResult second =
        sy_test::RunStorageYard(Args(dir, "--headless --autoplay --levels 1 --seed 8"));
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(sy_test::SummaryLine(second.out)["level"], 5);
    const std::vector<json> later = Journal(dir);
    EXPECT_TRUE(Holds(later, "design", {{"id", "AppLaunch"}, {"value", 2.0}}));
    EXPECT_TRUE(Holds(later, "progression", {{"status", "start"}, {"levels", {"Level_0004"}}}));
    EXPECT_TRUE(Holds(later, "progression", {{"status", "complete"}, {"levels", {"Level_0004"}}}));
    // A longer journal also keeps the start of the slice below inside the vector.
    ASSERT_GT(later.size(), journal.size());
    const std::vector<json> secondRun(later.begin() + static_cast<long>(journal.size()), later.end());
    // The search is limited to the new records because the full journal still holds the first
    // run's start of level 1.
    EXPECT_FALSE(Holds(secondRun, "progression", {{"status", "start"}, {"levels", {"Level_0001"}}}))
        << "the second run does not start over at level 1";

    // Without autoplay nobody buys anything in these five frames, so the summary shows the money
    // and level as they were loaded.
    const sy_test::ProgramResult idle = sy_test::RunStorageYard(Args(dir, "--headless --frames 5"));
    ASSERT_EQ(idle.code, 0) << idle.out;
    EXPECT_EQ(sy_test::SummaryLine(idle.out)["money"], sy_test::SummaryLine(second.out)["money"]) << "money survives a restart";
    EXPECT_EQ(sy_test::SummaryLine(idle.out)["level"], 5);
}

TEST(GameRun, TheSameSeedPlaysTheSameGame) {
    // Each run needs its own folder: in a shared one the second would continue from level 2 with
    // the first's money and could not match.
    sy_test::TempDir a, b;
    const sy_test::ProgramResult first = sy_test::RunStorageYard(Args(a, "--headless --autoplay --levels 1 --seed 11"));
    const sy_test::ProgramResult again = sy_test::RunStorageYard(Args(b, "--headless --autoplay --levels 1 --seed 11"));
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(again.code, 0) << again.out;
    json x = sy_test::SummaryLine(first.out), y = sy_test::SummaryLine(again.out);
    // Reading a missing key of a non-const json yields null, so without this check two summaries
    // lacking the digest would compare equal.
    ASSERT_TRUE(x.contains("stateDigest")) << first.out;
    EXPECT_EQ(x["stateDigest"], y["stateDigest"]);
    EXPECT_EQ(x["frames"], y["frames"]);
    EXPECT_EQ(x["money"], y["money"]);
}

TEST(GameRun, ALevelLimitNotReachedFailsTheRun) {
    sy_test::TempDir dir;
    // Sixty frames are too few to finish a level, so the frame limit ends the run first. That is a
    // failed run, exit 1, unlike the exit 2 of bad usage.
    const sy_test::ProgramResult r = sy_test::RunStorageYard(Args(dir, "--headless --autoplay --levels 2 --frames 60"));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("the run ended with 0 of the 2 levels asked for completed"), std::string::npos) << r.out;
    EXPECT_EQ(sy_test::SummaryLine(r.out)["levelsCompleted"], 0) << "the summary is still printed";
}

TEST(GameRun, BadLevelCountsAreBadUsage) {
    // The level counter is an int: a count beyond it once wrapped (4294967297 ran one level).
    for (const char* value : {"0", "-1", "two", "", "2147483648", "4294967297", "18446744073709551616"}) {
        // The quotes deliver the empty value as an argument of its own. 2147483648 is one above
        // the int range, 4294967297 is 2^32 + 1, whose low 32 bits are 1, and 18446744073709551616
        // is 2^64, too large even for an unsigned 64-bit integer.
        const sy_test::ProgramResult r = sy_test::RunStorageYard(std::string("--headless --levels '") + value + "'");
        EXPECT_EQ(r.code, 2) << value << ": " << r.out;
        EXPECT_NE(r.out.find(std::string("--levels needs a whole number from 1 to 2147483647, not '") + value + "'"),
                  std::string::npos)
            << r.out;
    }
    // A flag with nothing after it gets a different message from one followed by an empty value.
    const sy_test::ProgramResult missing = sy_test::RunStorageYard("--headless --levels");
    EXPECT_EQ(missing.code, 2) << missing.out;
    EXPECT_NE(missing.out.find("--levels needs a number of levels"), std::string::npos) << missing.out;
}

}  // namespace
