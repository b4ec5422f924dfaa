#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "support/temp_dir.h"

namespace {

// Each test gets fresh, empty data folders and never the user's real one: the engine's data folder,
// and the per-user folder that the platform derives from XDG_DATA_HOME, which programs the test
// runs inherit. Both are removed when the test ends.
class FreshDataFolders final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        dir_ = std::make_unique<sy_test::TempDir>();
        std::filesystem::create_directories(dir_->File("data"));
        engine::DataFolder::Set(dir_->File("data"));
        setenv("XDG_DATA_HOME", dir_->File("user-data").c_str(), 1);
    }
    // The data folder keeps naming the removed folder, so a late write fails instead of landing
    // somewhere real.
    void OnTestEnd(const ::testing::TestInfo&) override { dir_.reset(); }

    std::unique_ptr<sy_test::TempDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolders);
    // Every test program starts from the same generator state so that failures reproduce.
    engine::Random::InitState(12345);
    return RUN_ALL_TESTS();
}
