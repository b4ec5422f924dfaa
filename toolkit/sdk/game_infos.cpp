/*
 * Chooses the platform record at compile time and returns it by reference, without copying it.
 */
#include "toolkit/sdk/game_infos.h"

namespace Drovane {

const GameConfiguration& GameInfos::GetConfigurationForCurrentPlatform() const {
#if defined(__ANDROID__)
    return androidConfiguration;
#else
    return iosConfiguration;
#endif
}

}  // namespace Drovane

SY_REGISTER_TYPE(Drovane::GameInfos);
