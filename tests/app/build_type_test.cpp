#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --build-type stands in for the shipped build settings (Development) for one run, and the summary
// reports what every reader of the settings saw; a capture run is a UA build.
TEST(BuildTypeOption, OverridesTheBuildSettingsForOneRun) {
    const struct {
        const char* args;
        const char* seen;
    } cases[] = {
        {"--headless", "Development"},
        {"--headless --build-type UA", "UA"},
        {"--headless --build-type SoftLaunch", "SoftLaunch"},
        {"--headless --build-type Launch", "Launch"},
        {"--headless --build-type Development", "Development"},
        {"--headless --capture", "UA"},
        {"--headless --capture --build-type UA", "UA"},
        {"--screen 90x160 --capture", "UA"},  // a window, drawing the hand overlay
    };
    sy_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The software GL driver of a windowed run leaks at unload, out of the leak checker's reach.
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            std::string("--frames 2 ") + c.args + " --data-dir '" + dir.File("data") + "'",
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0");
        ASSERT_EQ(r.code, 0) << r.out;
        const nlohmann::json summary = sy_test::SummaryLine(r.out);
        ASSERT_TRUE(summary.is_object()) << r.out;
        EXPECT_EQ(summary.value("buildType", ""), c.seen) << r.out;
    }
}

TEST(BuildTypeOption, AnUnknownMissingOrContradictoryTypeIsAUsageError) {
    const struct {
        const char* args;
        const char* problem;
    } cases[] = {
        {"--build-type Nightly",
         "storage-yard: unknown build type 'Nightly' (choose one of Development|UA|SoftLaunch|Launch)"},
        {"--build-type ua", "unknown build type 'ua'"},
        {"--build-type", "--build-type needs a build type (Development|UA|SoftLaunch|Launch)"},
        {"--build-type Launch --capture", "--capture runs a UA build, not Launch"},
        {"--capture --scene CameraExample", "--capture records the game, not an example scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(std::string("--headless ") + c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_TRUE(Has(r.out, c.problem)) << r.out;
        for (const char* option : {"--build-type T", "--capture"})
            EXPECT_TRUE(Has(r.out, option)) << "the usage follows: " << r.out;
    }
}

}  // namespace
