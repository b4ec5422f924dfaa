#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/resources.h"
#include "support/temp_dir.h"
#include "toolkit/core/build_setting/build_setting.h"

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

}  // namespace
