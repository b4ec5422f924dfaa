#pragma once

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
};

}  // namespace DrovaneTools
