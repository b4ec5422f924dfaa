/*
 * Starts the program on copies of the asset folder in which one file is damaged or deleted, and
 * checks whether it refuses to run. A table row gives the damage, the command-line arguments and
 * the expected error. The loop prepares the copy in a fresh temporary folder, points the child
 * process at it through SY_ASSETS_DIR, then judges the exit code and the output. Pairs of rows
 * apply the same damage with and without the option that needs the file, which shows when the
 * option matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the real assets with one file replaced, or removed when there is no content.
std::string AssetsWith(const sy_test::TempDir& dir, const std::string& file,
                       const std::optional<std::string>& content) {
    // Without SY_SOURCE_DIR the assets are taken from the current directory, so the test must then
    // be started from the folder that holds them.
    const char* source = std::getenv("SY_SOURCE_DIR");
    const std::string assets = dir.File("assets");
    fs::copy(std::string(source ? source : ".") + "/assets", assets, fs::copy_options::recursive);
    // An empty string and nullopt differ here: the first leaves a file of zero bytes, the second
    // removes the file. The temporary stream closes at the end of its statement, so the content is
    // on disk before the program starts.
    if (content)
        std::ofstream(assets + "/" + file, std::ios::binary | std::ios::trunc) << *content;
    else
        fs::remove(assets + "/" + file);
    return assets;
}

// A broken file stops every run, whether it needs it or not; missing build settings stop only the runs
// that override them.
TEST(CaptureRun, StopsWhenWhatItNeedsIsBrokenOrMissing) {
    const struct {
        const char* what;
        const char* file;
        std::optional<std::string> content;
        const char* args;
        const char* error;  // empty: the run goes ahead
    } cases[] = {
        {"a broken hand overlay", "templates/presentation/UAHandOverlay.json", "{", "--capture",
         "storage-yard: cannot start: --capture needs the template \"presentation/UAHandOverlay\""},
        {"a broken hand overlay, not asked for", "templates/presentation/UAHandOverlay.json", "{", "",
         "storage-yard: cannot start: broken data in templates/presentation/UAHandOverlay.json"},
        {"a missing hand picture", "ui/tutorial_hand/hand_skin.png", std::nullopt, "--capture",
         "missing sprite \"ui/tutorial_hand/hand_skin.png\""},
        {"no build settings", "resources/BuildHelpersSetting.json", std::nullopt, "--build-type UA",
         "storage-yard: cannot start: --build-type needs the build settings, and "
         "resources/BuildHelpersSetting.json is missing"},
        {"no build settings, no override asked for", "resources/BuildHelpersSetting.json", std::nullopt, "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sy_test::TempDir dir;
        const std::string assets = AssetsWith(dir, c.file, c.content);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            std::string("--headless --frames 2 ") + c.args + " --data-dir '" + dir.File("data") + "'",
            "SY_ASSETS_DIR='" + assets + "'");
        // Looks at the first character only, so "" selects the branch that expects a normal run.
        if (*c.error) {
            EXPECT_EQ(r.code, 1) << r.out;
            EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "no frame may run: " << r.out;
        } else {
            EXPECT_EQ(r.code, 0) << r.out;
            EXPECT_NE(r.out.find("\"frames\":2"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
