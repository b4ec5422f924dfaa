/*
 * Checks the build settings asset: its defaults, its loading from JSON and the override of its
 * build type. Two tests write their own file into a temporary directory, point the asset folder at
 * it, load it and compare the fields. The asset folder, the loaded resources and the override are
 * static state that outlives a test, so these tests reset what they changed before they end.
 */
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "support/temp_dir.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/core/design_patterns/singleton_asset.h"

namespace {

using DrovaneTools::BuildSetting;

TEST(BuildSetting, DefaultsOfANewAsset) {
    BuildSetting setting;
    EXPECT_EQ(setting.Platform, DrovaneTools::Platform::iOs);
    EXPECT_EQ(setting.BuildType, DrovaneTools::BuildType::Development);
    EXPECT_EQ(setting.VersionNumber, "0.0.0");
    EXPECT_EQ(setting.BuildNumber, "0");
}

TEST(BuildSetting, StartUpLoadsTheShippedFile) {
    engine::Resources::SetSource(nullptr);
    DrovaneTools::SingletonAsset<>::LoadAll();
    ASSERT_NE(BuildSetting::Instance(), nullptr) << "assets/resources/BuildHelpersSetting.json";
    EXPECT_EQ(BuildSetting::Instance()->GetName(), "BuildHelpersSetting");
    EXPECT_FALSE(BuildSetting::Instance()->VersionNumber.empty());
}

TEST(BuildSetting, EnumsReadByNameOrNumber) {
    sy_test::TempDir dir;
    // Platform is given as a number and BuildType as a name to cover both forms. VersionNumber is
    // left out, so it must keep its default of 0.0.0.
    dir.Write(
        "resources/BuildHelpersSetting.json",
        R"({"type": "BuildSetting", "fields": {"Platform": 1, "BuildType": "SoftLaunch", "BuildNumber": "42"}})");
    engine::Assets::SetFolder(dir.path());
    auto* setting = engine::Resources::Load<BuildSetting>("BuildHelpersSetting");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->Platform, DrovaneTools::Platform::Android);
    EXPECT_EQ(setting->BuildType, DrovaneTools::BuildType::SoftLaunch);
    EXPECT_EQ(setting->BuildNumber, "42");
    EXPECT_EQ(setting->VersionNumber, "0.0.0");
    engine::Assets::SetFolder("");
    engine::Resources::Clear();
}

// The override reaches the live instance at once and every later load; clearing it restores the
// file's value, so one run's choice never sticks to the asset.
TEST(BuildSetting, TheBuildTypeOverrideStandsInForTheFile) {
    using DrovaneTools::BuildType;
    sy_test::TempDir dir;
    // SoftLaunch differs from the Development default and from both overrides used below, so each
    // check can tell where the value came from.
    dir.Write("resources/BuildHelpersSetting.json",
              R"({"type": "BuildSetting", "fields": {"BuildType": "SoftLaunch"}})");
    engine::Assets::SetFolder(dir.path());
    engine::Resources::SetSource(nullptr);

    // Must come before LoadAll, because this step checks that loading applies an override that is
    // already in place.
    BuildSetting::SetBuildTypeOverride(BuildType::UA);
    DrovaneTools::SingletonAsset<>::LoadAll();
    ASSERT_NE(BuildSetting::Instance(), nullptr);
    EXPECT_EQ(BuildSetting::Instance()->BuildType, BuildType::UA) << "applied at load";

    BuildSetting::SetBuildTypeOverride(BuildType::Launch);
    EXPECT_EQ(BuildSetting::Instance()->BuildType, BuildType::Launch) << "applied to the loaded asset";
    // Without the override, this load would bring back SoftLaunch from the file.
    DrovaneTools::SingletonAsset<>::LoadAll();
    EXPECT_EQ(BuildSetting::Instance()->BuildType, BuildType::Launch) << "kept by a second load";

    BuildSetting::SetBuildTypeOverride(std::nullopt);
    EXPECT_EQ(BuildSetting::Instance()->BuildType, BuildType::SoftLaunch) << "the file's value is back";
    EXPECT_FALSE(BuildSetting::BuildTypeOverride().has_value());

    engine::Assets::SetFolder("");
    engine::Resources::Clear();
}

}  // namespace
