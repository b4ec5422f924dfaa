/*
 * Plays seeded headless runs with the simulated ad network and checks when ads appear in the
 * analytics journal. Each scenario runs the program twice on one data folder, first to play and
 * then to print the journal, and the printed lines become rows that the tests search by text and
 * compare by time.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// One row of `storage-yard analytics`: its time in seconds of the day and the rest of the line.
struct Row {
    // Counts from midnight and ignores the date, so differences hold only within one day.
    double seconds = 0;
    std::string text;
};

// A headless run of the yard with the simulated ad network, then the journal as the analytics
// command prints it.
std::vector<Row> RunAndReadJournal(const sy_test::TempDir& dir, const std::string& args) {
    const sy_test::ProgramResult run = sy_test::RunStorageYard(
        "--headless --ads simulated --seed 11 --data-dir '" + dir.path() + "' " + args);
    // A failed check here does not stop the helper: the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(run.code, 0) << run.out;
    const sy_test::ProgramResult journal =
        sy_test::RunStorageYard("analytics --data-dir '" + dir.path() + "'");
    EXPECT_EQ(journal.code, 0) << journal.out;
    std::vector<Row> rows;
    std::istringstream lines(journal.out);
    for (std::string line; std::getline(lines, line);) {
        // 2026-01-01T00:00:30.166Z  sdk  kind  fields
        if (line.size() < 24 || line[10] != 'T') continue;
        // For the sample above, the pieces are "00", "00" and "30.166", giving 30.166 seconds. The
        // text kept from position 24 on still starts with the blanks before the sdk column.
        const double h = std::stod(line.substr(11, 2)), m = std::stod(line.substr(14, 2)),
                     s = std::stod(line.substr(17, 6));
        rows.push_back({h * 3600 + m * 60 + s, line.substr(24)});
    }
    return rows;
}

// The pointer refers into `rows` and is valid only while that vector lives; null means no row
// matched.
const Row* First(const std::vector<Row>& rows, const std::string& text) {
    for (const Row& r : rows)
        if (r.text.find(text) != std::string::npos) return &r;
    return nullptr;
}

size_t Count(const std::vector<Row>& rows, const std::string& text) {
    size_t n = 0;
    // Adds one for each matching row, however often the text occurs in it.
    for (const Row& r : rows)
        n += r.text.find(text) != std::string::npos;
    return n;
}

TEST(AdsInTheGame, AnIdleYardShowsTheBannerAfterFiveSecondsAndAnInterstitialAfterHalfAMinute) {
    sy_test::TempDir dir;
    const std::vector<Row> rows = RunAndReadJournal(dir, "--frames 4000");
    ASSERT_FALSE(rows.empty());
    // The simulated clock does not start at zero, so the ad times are measured from the first
    // record.
    const double start = rows.front().seconds;

    const Row* banner = First(rows, "AdsEstimation:Banner:Show");
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->seconds - start, 5.0, 0.1);
    EXPECT_NE(First(rows, "show banner sdkName=simulated"), nullptr);

    const Row* shown = First(rows, "AdsEstimation:Interstitial:Placement:Yard:Show");
    const Row* completed = First(rows, "AdsEstimation:Interstitial:Placement:Yard:Completed");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(completed, nullptr);
    // More than 30 whole seconds after start-up, on the simulated clock.
    EXPECT_GT(shown->seconds - start, 30.0);
    EXPECT_LT(shown->seconds - start, 31.5);
    EXPECT_GT(completed->seconds, shown->seconds);
    EXPECT_NE(First(rows, "show interstitial sdkName=simulated placement=Yard"), nullptr);
}

TEST(AdsInTheGame, ABotPlayingTheYardGetsNoInterstitialAndAUaBuildNoAdAtAll) {
    {
        sy_test::TempDir dir;
        const std::vector<Row> rows = RunAndReadJournal(dir, "--frames 4000 --autoplay");
        EXPECT_NE(First(rows, "progression  complete Level_0001"), nullptr) << "the bot still plays";
        EXPECT_EQ(Count(rows, "AdsEstimation:Interstitial:Show"), 0u) << "its touches count as interaction";
        EXPECT_EQ(Count(rows, "AdsEstimation:Banner:Show"), 1u);
    }
    {
        sy_test::TempDir dir;
        const std::vector<Row> rows = RunAndReadJournal(dir, "--frames 4000 --build-type UA");
        // Shows that the journal has records, so the zero counts below are not those of an empty
        // listing.
        EXPECT_NE(First(rows, "AppLaunch"), nullptr);
        EXPECT_EQ(Count(rows, "AdsEstimation:"), 0u);
        // The blanks on both sides match the whole kind column and not a word that merely contains
        // "ad".
        EXPECT_EQ(Count(rows, "  ad  "), 0u);
    }
}

}  // namespace
