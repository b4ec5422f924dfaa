#pragma once

#include <optional>
#include <string>

#include "engine/data/reflection.h"
#include "toolkit/core/design_patterns/singleton_asset.h"

namespace DrovaneTools {

enum class Platform { iOs = 0, Android = 1 };
inline void ReflectEnum(engine::EnumBuilder<Platform>& e) {
    e.Value("iOs", Platform::iOs).Value("Android", Platform::Android);
}

enum class BuildType { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };
inline void ReflectEnum(engine::EnumBuilder<BuildType>& e) {
    e.Value("Development", BuildType::Development)
        .Value("UA", BuildType::UA)
        .Value("SoftLaunch", BuildType::SoftLaunch)
        .Value("Launch", BuildType::Launch);
}

// What kind of build this is, loaded at start from the resource "BuildHelpersSetting"
// (assets/resources/BuildHelpersSetting.json). Instance() is null when the file is missing.
class BuildSetting : public SingletonAsset<BuildSetting> {
public:
    // One run may stand in for another kind of build (a capture run is a UA build) without editing
    // the file: the override replaces the loaded BuildType, now and at every later load, so every
    // reader of Instance() sees the same value. Clearing it brings back what the file said.
    static void SetBuildTypeOverride(std::optional<DrovaneTools::BuildType> type);
    static std::optional<DrovaneTools::BuildType> BuildTypeOverride();

    void Initialize() override;

    static constexpr SingletonAssetAttribute kSingletonAssetAttribute{"BuildHelpersSetting"};

    DrovaneTools::Platform Platform = DrovaneTools::Platform::iOs;
    DrovaneTools::BuildType BuildType = DrovaneTools::BuildType::Development;
    std::string VersionNumber = "0.0.0";
    std::string BuildNumber = "0";

    static void Reflect(engine::TypeBuilder<BuildSetting>& t) {
        t.Field("Platform", &BuildSetting::Platform)
            .Field("BuildType", &BuildSetting::BuildType)
            .Field("VersionNumber", &BuildSetting::VersionNumber)
            .Field("BuildNumber", &BuildSetting::BuildNumber);
    }

private:
    void ApplyOverride();

    std::optional<DrovaneTools::BuildType> loadedBuildType_;  // what the file said, once overridden
};

}  // namespace DrovaneTools
