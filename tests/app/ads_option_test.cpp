/*
 * Runs the program with different --ads values and judges it from outside, by exit code, printed
 * text, the JSON summary and the analytics journal in its data folder. The first two tests go
 * through tables of arguments, one for accepted backends and one for usage errors. The last test
 * runs the same seed twice in separate data folders and compares the journals byte for byte, then
 * checks the times in one journal against the level time the game reports.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

nlohmann::json Summary(const sy_test::ProgramResult& r) {
    const nlohmann::json summary = sy_test::SummaryLine(r.out);
    return summary.is_discarded() ? nlohmann::json() : summary;
}

std::vector<nlohmann::json> Journal(const sy_test::TempDir& dir, const std::string& data) {
    std::vector<nlohmann::json> out;
    std::istringstream lines(dir.Read(data + "/analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// Unix milliseconds of a journal time ("2026-01-01T00:00:11.000Z").
int64_t Ms(const std::string& iso) {
    engine::DateTime t;
    // %d reads decimal even with leading zeros, so "08" gives 8 and "000" milliseconds give 0.
    std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                &t.second, &t.millisecond);
    return engine::UnixMsFromDateTime(t);
}

// The shipped constants name the preview backend; --ads overrides them for one run.
TEST(AdsOption, PicksTheAdBackendForOneRun) {
    const struct {
        const char* args;
        const char* used;
    } cases[] = {
        {"", "preview"},
        {"--ads preview", "preview"},
        {"--ads simulated", "simulated"},
        {"--ads none", "none"},
    };
    // The cases share one data folder, so each run after the first starts on what the earlier ones
    // left.
    sy_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            std::string("--headless --frames 2 ") + c.args + " --data-dir '" + dir.File("data") + "'");
        ASSERT_EQ(r.code, 0) << r.out;
        // A summary without "ads" reads as an empty string, which matches no row and so fails.
        EXPECT_EQ(Summary(r).value("ads", ""), c.used) << r.out;
    }
}

TEST(AdsOption, AnUnknownOrMissingBackendIsAUsageError) {
    const struct {
        const char* args;
        const char* problem;
    } cases[] = {
        {"--ads mediation",
         "storage-yard: unknown ad backend 'mediation' (choose one of preview|simulated|none)"},
        {"--ads Preview", "unknown ad backend 'Preview'"},
        {"--ads", "--ads needs an ad backend (preview|simulated|none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The case's arguments stay last on the command line, so that a bare "--ads" really has
        // nothing after it to take as its value.
        const sy_test::ProgramResult r = sy_test::RunStorageYard(std::string("--headless ") + c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_TRUE(Has(r.out, c.problem)) << r.out;
        EXPECT_TRUE(Has(r.out, "--ads B")) << "the usage follows: " << r.out;
    }
}

// A seeded headless run's wall clock starts at an instant of its seed and moves with simulated
// time, so the journal repeats itself to the millisecond and its times agree with the game's own
// unscaled level timings.
TEST(AdsOption, ASeededHeadlessRunsClockFollowsSimulatedTime) {
    sy_test::TempDir dir;
    for (const char* data : {"first", "second"}) {
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--headless --seed 11 --autoplay --levels 1 --ads simulated --data-dir '" + dir.File(data) + "'");
        ASSERT_EQ(r.code, 0) << r.out;
    }
    EXPECT_EQ(dir.Read("first/analytics.jsonl"), dir.Read("second/analytics.jsonl"));

    const std::vector<nlohmann::json> journal = Journal(dir, "first");
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front()["time"], "2026-01-01T00:00:11.000Z") << "the seed's instant";
    // Stays -1 until a start record is seen, so a level time reported before any start fails the
    // check below.
    int64_t started = -1;
    // The timing checks sit inside a condition; without this flag a journal lacking the record
    // would pass unnoticed.
    bool timed = false;
    for (const nlohmann::json& line : journal) {
        if (line["kind"] == "progression" && line["status"] == "start") started = Ms(line["time"]);
        if (line["kind"] == "design" && line["id"] == "Time:Level_0001") {
            ASSERT_GE(started, 0);
            const double level = line["value"].get<double>();
            EXPECT_GT(level, 1.0);
            // Journal times are whole milliseconds and the level time is in seconds: a start at
            // 11.000 and a record at 15.500 give 4500 ms, or 4.5. The tolerance of 2 ms leaves
            // room for rounding.
            EXPECT_NEAR(static_cast<double>(Ms(line["time"]) - started) / 1000.0, level, 0.002);
            timed = true;
        }
    }
    EXPECT_TRUE(timed) << "the level was completed and timed";

    // Left idle, the simulated network's banner and interstitial repeat too, to the millisecond,
    // and so does the world's state with them.
    std::vector<std::string> digests;
    for (const char* data : {"idle1", "idle2"}) {
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--headless --seed 12 --frames 2400 --ads simulated --data-dir '" + dir.File(data) + "'");
        ASSERT_EQ(r.code, 0) << r.out;
        digests.push_back(Summary(r).value("stateDigest", ""));
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(dir.Read("idle1/analytics.jsonl"), dir.Read("idle2/analytics.jsonl"));
    // Two journals without ads would be equal as well, so this makes sure that an interstitial did
    // run to its end.
    EXPECT_TRUE(Has(dir.Read("idle1/analytics.jsonl"), R"("action":"completed","adType":"interstitial")"));
}

}  // namespace
