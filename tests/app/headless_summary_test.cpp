#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// The money asset's id, under which the game keeps the money in the preferences.
constexpr const char* kMoneyKey = "3f6d2a9c-81b4-4e27-9c5a-d1e07b42a6f3";

// A headless run of the yard in `dataDir`; returns its summary's stateDigest.
std::string Digest(const std::string& args, const std::string& dataDir) {
    const sy_test::ProgramResult r =
        sy_test::RunStorageYard("--headless " + args + " --data-dir '" + dataDir + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    const nlohmann::json summary = sy_test::SummaryLine(r.out);
    if (!summary.is_object() || !summary.contains("stateDigest")) {
        ADD_FAILURE() << "no stateDigest in: " << r.out;
        return {};
    }
    const std::string digest = summary["stateDigest"].get<std::string>();
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    EXPECT_EQ(digest.size(), 16u) << digest;
    return digest;
}

TEST(HeadlessSummary, TheSameSeedRepeatsItselfAndAnotherFrameCountDoesNot) {
    sy_test::TempDir dir;
    const std::string first = Digest("--seed 7 --frames 120", dir.File("first"));
    EXPECT_EQ(Digest("--seed 7 --frames 120", dir.File("second")), first);
    // The yard moves on (the row drops in, the menus animate), so the world at frame 240 is another world.
    EXPECT_NE(Digest("--seed 7 --frames 240", dir.File("third")), first);
}

// The game logs every step of its economy; the terminal shows it only with --verbose, and the
// summary either way.
TEST(HeadlessSummary, TheTerminalStaysQuietUnlessVerbose) {
    sy_test::TempDir dir;
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            std::string("--headless --seed 7 --frames 120 --data-dir '") + dir.File(verbose ? "v" : "q") + "'" +
            (verbose ? " --verbose" : ""));
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("\"stateDigest\""), std::string::npos) << r.out;
        for (const char* line : {"totalValue before = ", "Storage unlock price is: ", " price set to "})
            EXPECT_EQ(r.out.find(line) != std::string::npos, verbose) << line << " in:\n" << r.out;
        if (!verbose) {
            EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line, the summary:\n" << r.out;
        }
    }
}

TEST(HeadlessSummary, DigestHoldsTheMoneyAndTheLevel) {
    sy_test::TempDir dir;
    const std::string fresh = Digest("--seed 7 --frames 30", dir.File("fresh"));
    struct Case {
        const char* what;
        std::string set;  // storage-yard prefs set arguments
    };
    const Case cases[] = {
        {"money", std::string(kMoneyKey) + " float 250"},
        {"level", "level int 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dir.File(c.what);
        const sy_test::ProgramResult set =
            sy_test::RunStorageYard("prefs set " + c.set + " --data-dir '" + data + "'");
        ASSERT_EQ(set.code, 0) << set.out;
        EXPECT_NE(Digest("--seed 7 --frames 30", data), fresh);
    }
}

}  // namespace

namespace {

// An example scene is not the game: its summary names the scene and claims no levels or money.
TEST(HeadlessSummary, AnExampleSceneRunReportsNoGameFigures) {
    sy_test::TempDir dir;
    const sy_test::ProgramResult r = sy_test::RunStorageYard(
        "--headless --scene LevelExample --frames 30 --seed 3 --data-dir '" + dir.File("data") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json summary = sy_test::SummaryLine(r.out);
    ASSERT_TRUE(summary.is_object()) << r.out;
    EXPECT_EQ(summary.value("scene", ""), "LevelExample");
    EXPECT_EQ(summary.value("frames", 0), 30);
    EXPECT_TRUE(summary.contains("stateDigest"));
    for (const char* key : {"levelsCompleted", "level", "money"})
        EXPECT_FALSE(summary.contains(key)) << key << " in " << summary.dump();
}

}  // namespace

namespace {

// The device the run saw: the screen as the flags set it, the build settings' platform, and frame
// times that a fixed-step headless run keeps at 60 a second (not low end).
TEST(HeadlessSummary, NamesTheDevice) {
    const struct {
        const char* flags;
        std::vector<int> screen;
        double dpi;
        std::vector<double> safeArea;
    } cases[] = {
        {"--screen 540x960", {540, 960}, 0.0, {0, 0, 540, 960}},
        {"--screen 540x1170 --dpi 420 --safe-area 0,60,540,1050", {540, 1170}, 420.0, {0, 60, 540, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        sy_test::TempDir dir;
        const sy_test::ProgramResult r = sy_test::RunStorageYard(std::string("--headless --frames 200 --seed 7 ") +
                                                                 c.flags + " --data-dir '" + dir.File("data") + "'");
        ASSERT_EQ(r.code, 0) << r.out;
        const nlohmann::json summary = sy_test::SummaryLine(r.out);
        ASSERT_TRUE(summary.is_object()) << r.out;
        ASSERT_TRUE(summary.contains("device")) << summary.dump();
        const nlohmann::json& device = summary["device"];
        EXPECT_EQ(device.value("screen", std::vector<int>{}), c.screen) << device.dump();
        EXPECT_DOUBLE_EQ(device.value("dpi", -1.0), c.dpi);
        EXPECT_EQ(device.value("safeArea", std::vector<double>{}), c.safeArea) << device.dump();
        EXPECT_EQ(device.value("platform", ""), "Android");
        EXPECT_EQ(device.value("host", ""), "desktop");
        EXPECT_NEAR(device.value("frameMs", 0.0), 1000.0 / 60.0, 0.01);
        EXPECT_EQ(device.value("lowEnd", true), false);
        const std::string memoryClass = device.value("memoryClass", "");
        EXPECT_TRUE(memoryClass == "low" || memoryClass == "medium" || memoryClass == "high") << memoryClass;
        EXPECT_GT(device.value("memoryMB", 0), 0);
        for (const char* key : {"frames", "levelsCompleted", "money", "stateDigest", "pools"})
            EXPECT_TRUE(summary.contains(key)) << key << " kept in " << summary.dump();
    }
}

}  // namespace

namespace {

// A run stopped by its level limit is digested as its last frame left the world, not after quitting
// has destroyed every object: the same world stopped by a frame limit at that frame gives the same
// digest.
TEST(HeadlessSummary, ALevelLimitedRunDigestsTheWorldItStoppedIn) {
    sy_test::TempDir dir;
    const sy_test::ProgramResult byLevel = sy_test::RunStorageYard(
        "--headless --autoplay --seed 7 --levels 1 --data-dir '" + dir.File("levels") + "'");
    ASSERT_EQ(byLevel.code, 0) << byLevel.out;
    const nlohmann::json levelSummary = sy_test::SummaryLine(byLevel.out);
    ASSERT_TRUE(levelSummary.is_object()) << byLevel.out;
    const uint64_t frames = levelSummary["frames"].get<uint64_t>();

    // The same objects (the level limit's among them), stopped at that frame by the frame limit; the
    // second level is not reached, which the run reports with a failing exit.
    const sy_test::ProgramResult byFrame =
        sy_test::RunStorageYard("--headless --autoplay --seed 7 --levels 2 --frames " + std::to_string(frames) +
                                " --data-dir '" + dir.File("frames") + "'");
    EXPECT_EQ(byFrame.code, 1) << byFrame.out;
    const nlohmann::json frameSummary = sy_test::SummaryLine(byFrame.out);
    ASSERT_TRUE(frameSummary.is_object()) << byFrame.out;
    EXPECT_EQ(frameSummary["frames"], frames);
    EXPECT_EQ(frameSummary["level"], levelSummary["level"]);
    EXPECT_EQ(levelSummary["stateDigest"], frameSummary["stateDigest"]);
}

}  // namespace
