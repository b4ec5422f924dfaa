/*
 * Checks the program's "analytics" command, which prints the journal kept in a data folder. Each
 * test gets a fresh temporary folder from the fixture, fills it by running the game or by writing
 * the journal by hand, and then runs the command through a shell. The checks look at the exit code
 * and at pieces of the combined output. Between them the tests tell three outcomes apart: 0 for a
 * listing, even an empty or partly damaged one, 1 for a journal that cannot be read and 2 for bad
 * arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace AnalyticsCommandTests {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// Runs the real program with the given arguments.
ProgramRun StorageYard(const std::string& arguments) {
    const char* binaryDir = std::getenv("SY_BINARY_DIR");
    const std::string binary = std::string(binaryDir ? binaryDir : ".") + "/app/storage-yard";
    // The binary's path is quoted but the arguments are not: the shell splits them, so a caller
    // must quote a path that may hold spaces, as DataDir does.
    const std::string command = "'" + binary + "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    // Reads to the end of the output before closing: a program with more to say than the pipe
    // holds would otherwise be stuck writing.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // An end other than a normal exit becomes -1, the same value as when the pipe could not be
    // opened, and matches no code expected here.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The part must not be empty,
// or the search would never move on.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class AnalyticsCommand : public ::testing::Test {
protected:
    std::string DataDir() const { return "--data-dir '" + dir.string() + "'"; }

    // Declared before dir, whose initialiser uses its path; members are initialised in order of
    // declaration.
    sy_test::TempDir temp;
    fs::path dir = fs::path(temp.path()) / "data";  // not there yet: the program makes it
};

// Both runs share one data folder. The launch number going from 1 to 2, with the first launch and
// the install reported once, shows that the second run picked up what the first had stored.
TEST_F(AnalyticsCommand, TwoRunsLeaveOneInstallAndTwoSessionsAndTheCommandPrintsThem) {
    for (int run = 0; run < 2; ++run) {
        const ProgramRun game = StorageYard("--headless --frames 60 " + DataDir());
        ASSERT_EQ(game.exitCode, 0) << game.out;
    }
    const ProgramRun all = StorageYard("analytics " + DataDir());
    ASSERT_EQ(all.exitCode, 0) << all.out;
    // Each record is printed on a line of its own, so counting newlines counts records.
    EXPECT_EQ(CountOf(all.out, "\n"), 16u) << all.out;
    EXPECT_EQ(CountOf(all.out, "design       FirstAppLaunch"), 1u) << all.out;
    EXPECT_EQ(CountOf(all.out, "event        af_app_install2"), 1u) << all.out;
    EXPECT_EQ(CountOf(all.out, "design       AppLaunch = 1"), 1u) << all.out;
    EXPECT_EQ(CountOf(all.out, "design       AppLaunch = 2"), 1u) << all.out;
    EXPECT_EQ(CountOf(all.out, "event        af_app_session"), 2u) << all.out;

    const ProgramRun tail = StorageYard("analytics --tail 2 " + DataDir());
    EXPECT_EQ(tail.exitCode, 0);
    EXPECT_EQ(CountOf(tail.out, "\n"), 2u) << tail.out;
    EXPECT_NE(tail.out.find("social          activate"), std::string::npos) << tail.out;
}

TEST_F(AnalyticsCommand, MalformedLinesAreReportedByNumberAndTheRestIsPrinted) {
    fs::create_directories(dir);
    std::ofstream(dir / "analytics.jsonl") << R"({"time":"T","sdk":"social","kind":"init"})"
                                           << "\n{oops\n"
                                           << R"({"time":"T","sdk":"social","kind":"activate"})"
                                           << "\n"
                                           << R"({"time":"T","sdk":"game-analytics","kind":"design","value":1e400})"
                                           << "\n"
                                           << R"({"time":"T","sdk":"soc)";
    const ProgramRun run = StorageYard("analytics " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("line 2 is not an analytics record"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("line 4 is not an analytics record"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("line 5 is incomplete"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("social          init"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("social          activate"), std::string::npos) << run.out;
}

TEST_F(AnalyticsCommand, BadArgumentsAndAnEmptyFolderAreExplained) {
    const struct {
        const char* arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"analytics --tail", 2, "--tail needs a number"},
        {"analytics --tail ten", 2, "not 'ten'"},
        {"analytics --since yesterday", 2, "unknown argument '--since'"},
        {"analytics", 0, "nothing reported yet"},
    };
    for (const auto& c : cases) {
        // The data folder follows the case's arguments, so in the first row "--tail" is followed
        // by another option, which must not be taken for its number.
        const ProgramRun run = StorageYard(std::string(c.arguments) + " " + DataDir());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

// A journal that is there but cannot be read is a failure with the reason, never an empty listing.
TEST_F(AnalyticsCommand, AJournalThatCannotBeReadSaysWhyAndFails) {
    const fs::path journal = dir / "analytics.jsonl";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* says;
        bool rootReadsIt;  // permissions do not stop root: that row runs for other users only
    } cases[] = {
        {"a folder in its place", [&] { fs::create_directories(journal / "inside"); }, "it is a folder",
         false},
        {"no permission to read it",
         [&] {
             std::ofstream(journal) << R"({"time":"t","sdk":"social","kind":"init"})"
                                    << "\n";
             fs::permissions(journal, fs::perms::none);
         },
         "Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        // Each row starts from an empty folder, because the row before may have left a folder or a
        // file under the journal's name. The folder has to exist again before make runs, as
        // opening an output stream does not create it.
        fs::create_directories(dir);
        c.make();
        // Comes after make, so the journal exists at the end of the loop even when root skips the
        // row.
        if (c.rootReadsIt && ::geteuid() == 0) continue;
        const ProgramRun run = StorageYard("analytics " + DataDir());
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find("storage-yard analytics: cannot read " + journal.string() + ": " + c.says),
                  std::string::npos)
            << run.out;
    }
    // The last row left the journal with no permissions at all; the owner gets them back before
    // the test ends.
    fs::permissions(journal, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace AnalyticsCommandTests
