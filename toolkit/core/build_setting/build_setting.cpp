#include "toolkit/core/build_setting/build_setting.h"

SY_REGISTER_TYPE(DrovaneTools::BuildSetting);
SY_REGISTER_SINGLETON_ASSET(DrovaneTools::BuildSetting);
