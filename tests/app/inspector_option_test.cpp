/*
 * Checks which kinds of run accept --inspector by starting the program with it and comparing the
 * exit code and a piece of the output. Refused combinations must exit with code 2 and name the
 * build kind; accepted ones must reach their summary.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// --inspector opens the panel of Development builds; a run of another kind has none to open.
TEST(InspectorOption, OpensInDevelopmentBuildsAndIsRefusedInOthers) {
    sy_test::TempDir dir;
    const std::string data = " --data-dir '" + dir.path() + "'";
    struct Case {
        std::string args;
        int code;
        const char* text;
    } cases[] = {
        {"--inspector --build-type UA", 2, "--inspector is part of Development builds, not UA"},
        {"--inspector --capture", 2, "not UA (--capture runs a UA build)"},
        {"--headless --frames 60 --inspector --seed 3" + data, 0, "\"frames\":60"},
        {"--headless --frames 30 --inspector --build-type Development --scene BankExample" + data, 0,
         "\"scene\":\"BankExample\""},
    };
    // The headless row with seed 3 names no build type and still succeeds, so a plain run must
    // count as a Development build.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(c.args);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    }
}

}  // namespace
