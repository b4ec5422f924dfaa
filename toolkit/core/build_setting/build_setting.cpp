#include "toolkit/core/build_setting/build_setting.h"

namespace DrovaneTools {
namespace {

// A run-wide choice, like the asset folder: it is made once from the command line, before start-up.
std::optional<BuildType>& Override() {
    static std::optional<BuildType> type;
    return type;
}

}  // namespace

void BuildSetting::SetBuildTypeOverride(std::optional<DrovaneTools::BuildType> type) {
    Override() = type;
    if (BuildSetting* live = Instance()) live->ApplyOverride();
}

std::optional<BuildType> BuildSetting::BuildTypeOverride() {
    return Override();
}

void BuildSetting::Initialize() {
    SingletonAsset::Initialize();
    ApplyOverride();
}

void BuildSetting::ApplyOverride() {
    if (Override()) {
        if (!loadedBuildType_) loadedBuildType_ = BuildType;
        BuildType = *Override();
    } else if (loadedBuildType_) {
        BuildType = *loadedBuildType_;
        loadedBuildType_.reset();
    }
}

}  // namespace DrovaneTools

SY_REGISTER_TYPE(DrovaneTools::BuildSetting);
SY_REGISTER_SINGLETON_ASSET(DrovaneTools::BuildSetting);
