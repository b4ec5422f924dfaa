/*
 * Checks that a singleton asset can be filled from a JSON file: the attribute's name selects the
 * file in the resources folder, and LoadAll reads it and makes the result the instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "support/temp_dir.h"
#include "toolkit/core/design_patterns/singleton_asset.h"

namespace singleton_file_test {

class FileSettings : public DrovaneTools::SingletonAsset<FileSettings> {
public:
    static constexpr DrovaneTools::SingletonAssetAttribute kSingletonAssetAttribute{"FileTestSettings"};
    // The default differs from the file's "fast", so the test can tell a field that was read from
    // one left alone.
    std::string mode = "none";
    static void Reflect(engine::TypeBuilder<FileSettings>& t) { t.Field("mode", &FileSettings::mode); }
};

}  // namespace singleton_file_test

SY_REGISTER_TYPE(singleton_file_test::FileSettings);
SY_REGISTER_SINGLETON_ASSET(singleton_file_test::FileSettings);

namespace {

using singleton_file_test::FileSettings;

TEST(SingletonAssetFile, LoadsItsFileFromTheAssetFoldersResources) {
    sy_test::TempDir dir;
    engine::Assets::SetFolder(dir.path());
    dir.Write("resources/FileTestSettings.json",
              R"({"type": "singleton_file_test.FileSettings", "fields": {"mode": "fast"}})");
    DrovaneTools::SingletonAsset<>::LoadAll();
    ASSERT_NE(FileSettings::Instance(), nullptr);
    EXPECT_EQ(FileSettings::Instance()->mode, "fast");
    // Assets, source and folder are process-wide and would otherwise still refer to the temporary
    // directory after it is gone.
    engine::Assets::Clear();
    engine::Resources::SetSource(nullptr);
    engine::Assets::SetFolder("");
}

}  // namespace
