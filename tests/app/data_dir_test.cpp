#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// An empty --data-dir is bad usage everywhere; it must not fall back to the player's own folder,
// which here is redirected into a temporary home to see whether anything was made there.
TEST(DataDirOption, AnEmptyFolderNameIsRefusedAndTheDefaultFolderIsLeftAlone) {
    sy_test::TempDir home;
    const std::string env = "HOME='" + home.path() + "' XDG_DATA_HOME='" + home.path() + "/share'";
    for (const char* args : {"--headless --frames 1 --data-dir ''", "prefs set level int 3 --data-dir ''",
                             "prefs list --data-dir ''", "analytics --data-dir ''"}) {
        SCOPED_TRACE(args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(args, env);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("--data-dir needs a folder, not an empty name"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "something was written to the default folder";
}

}  // namespace
