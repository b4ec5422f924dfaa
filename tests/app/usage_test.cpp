/*
 * Runs the storage-yard program with different arguments and checks its exit code and the text it
 * printed. The first test feeds a table of help requests and bad arguments through one loop, the
 * second asks for help on single commands, and the third compares the data folder named in the
 * usage with the one a short headless run fills. That last test points XDG_DATA_HOME at a
 * temporary folder, so both of its runs share the same default location.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every way of asking for the usage, and every usage error, shows the options and the commands.
TEST(Usage, HelpAndUsageErrorsListTheOptionsAndEveryCommand) {
    struct Case {
        const char* args;
        int code;
        const char* problem;  // the line naming what was wrong, if anything was
    };
    // Asking for help exits with 0 and a bad argument with 2. The values 0 and -3 must both be
    // refused, so a negative number has to reach the check of --frames and not be read as another
    // option.
    const Case cases[] = {
        {"--help", 0, nullptr},
        {"help", 0, nullptr},
        {"help help", 0, nullptr},
        {"--bogus", 2, "storage-yard: unknown option '--bogus'"},
        {"--frames 0", 2, "--frames needs a whole number above 0, not '0'"},
        {"--frames -3", 2, "not '-3'"},
        {"help nope", 2, "storage-yard help: no command 'nope'"},
        {"help prefs list", 2, "give at most one command name"},
        {"--scene Nope", 2, "storage-yard: unknown example scene 'Nope'"},
        {"--scene", 2, "--scene needs an example scene's name"},
        {"--scene ZZ --autoplay", 2, "unknown example scene 'ZZ'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(c.args);
        EXPECT_EQ(r.code, c.code) << r.out;
        if (c.problem) {
            EXPECT_TRUE(Has(r.out, c.problem)) << r.out;
        }
        // The leading newline and two spaces tie a command to its own row of the list. Without
        // them "prefs" could match elsewhere, as in an error message that quotes the arguments.
        for (const char* part : {"usage: storage-yard [options]", "--frames N", "--data-dir DIR",
                                 "\ncommands:", "\n  prefs ", "\n  analytics ", "\n  help ", "stateDigest",
                                 "--scene NAME", "\nexample scenes:"})
            EXPECT_TRUE(Has(r.out, part)) << part << " in:\n" << r.out;
    }
}

TEST(Usage, HelpWithACommandShowsThatCommandsUsage) {
    for (const char* command : {"prefs", "analytics"}) {
        SCOPED_TRACE(command);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(std::string("help ") + command);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(Has(r.out, std::string("usage: storage-yard ") + command)) << r.out;
    }
}

// The folder the usage names as the default is the one a run without --data-dir uses.
TEST(Usage, NamesTheDefaultDataFolderThatARunUses) {
    sy_test::TempDir home;
    const std::string env = "XDG_DATA_HOME='" + home.path() + "'";
    const std::string folder = home.path() + "/Drovane/StorageYard";
    const sy_test::ProgramResult help = sy_test::RunStorageYard("--help", env);
    EXPECT_TRUE(Has(help.out, "(default: " + folder + ")")) << help.out;
    // This check has to come before the headless run below, which creates the folder.
    EXPECT_FALSE(std::filesystem::exists(folder)) << "showing the usage creates nothing";

    const sy_test::ProgramResult run = sy_test::RunStorageYard("--headless --frames 1", env);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder + "/prefs.sqlite"));
}

}  // namespace
