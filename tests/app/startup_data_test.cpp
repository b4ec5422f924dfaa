#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// A broken file among the start-up data stops the program with the file and field named.
TEST(StartupData, BrokenDataStopsTheProgramWithTheFileAndField) {
    sy_test::TempDir dir;
    const std::string file = dir.Write("resources/BuildHelpersSetting.json",
                                       R"({"type": "BuildSetting", "fields": {"BuildType": "Nightly"}})");
    const sy_test::ProgramResult r = sy_test::RunStorageYard(
        "--headless --frames 2 --data-dir '" + dir.File("data") + "'", "SY_ASSETS_DIR='" + dir.path() + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(file + ": fields.BuildType:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("storage-yard: cannot start: broken data in resources/BuildHelpersSetting"),
              std::string::npos)
        << r.out;
}

}  // namespace
