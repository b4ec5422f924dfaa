/*
 * Captures the SDK configuration at construction; asking for it sets up DrovaneInternal's state if
 * needed.
 */
#include "toolkit/sdk/internal/advertisement/advertisement_base.h"

#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/game_infos.h"

namespace Drovane::Internal::Advertisement {

AdvertisementBase::AdvertisementBase() : Configuration(DrovaneInternal::ConfigurationObject()) {}

}  // namespace Drovane::Internal::Advertisement
