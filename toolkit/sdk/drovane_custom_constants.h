#pragma once

#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace Drovane {

// Tuning of the SDK layer, loaded from the resource "DrovaneConstants" (these defaults when absent).
class DrovaneCustomConstants : public engine::Asset {
public:
    int InterstitialDelay = 30;  // seconds between full-screen ads
    int BannerHeight = 168;      // pixels

    static void Reflect(engine::TypeBuilder<DrovaneCustomConstants>& t) {
        t.Field("InterstitialDelay", &DrovaneCustomConstants::InterstitialDelay)
            .Field("BannerHeight", &DrovaneCustomConstants::BannerHeight);
    }
};

}  // namespace Drovane
