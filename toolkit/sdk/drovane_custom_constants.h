#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_settings.h"

namespace Drovane {

// Tuning of the SDK layer, loaded from the resource "DrovaneConstants" (these defaults when absent).
class DrovaneCustomConstants : public engine::Asset {
public:
    int InterstitialDelay = 30;  // seconds between full-screen ads
    int BannerHeight = 168;      // pixels
    // The oldest VersionNumber that may still be played; older builds show "update required".
    std::string MinimumVersion = "0.0.0";
    // Overridden for one run by storage-yard --ads.
    Internal::Advertisement::AdvertisementBackendKind AdvertisementBackend =
        Internal::Advertisement::AdvertisementBackendKind::Preview;
    Internal::Advertisement::SimulatedAdvertisementSettings SimulatedAdvertisement;

    static void Reflect(engine::TypeBuilder<DrovaneCustomConstants>& t) {
        t.Field("InterstitialDelay", &DrovaneCustomConstants::InterstitialDelay)
            .Field("BannerHeight", &DrovaneCustomConstants::BannerHeight)
            .Field("MinimumVersion", &DrovaneCustomConstants::MinimumVersion)
            .Field("AdvertisementBackend", &DrovaneCustomConstants::AdvertisementBackend)
            .Field("SimulatedAdvertisement", &DrovaneCustomConstants::SimulatedAdvertisement);
    }
};

}  // namespace Drovane
