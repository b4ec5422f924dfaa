#include "toolkit/sdk/internal/advertisement/simulated_advertisement_settings.h"

namespace Drovane::Internal::Advertisement {

void SimulatedAdvertisementSettings::Reflect(engine::TypeBuilder<SimulatedAdvertisementSettings>& t) {
    using S = SimulatedAdvertisementSettings;
    t.Field("initializeSeconds", &S::initializeSeconds)
        .Field("loadSecondsMin", &S::loadSecondsMin)
        .Field("loadSecondsMax", &S::loadSecondsMax)
        .Field("interstitialFillRate", &S::interstitialFillRate)
        .Attr("range", {0, 1})
        .Field("rewardedVideoFillRate", &S::rewardedVideoFillRate)
        .Attr("range", {0, 1})
        .Field("interstitialSeconds", &S::interstitialSeconds)
        .Field("rewardedVideoSeconds", &S::rewardedVideoSeconds)
        .Field("showFailureRate", &S::showFailureRate)
        .Attr("range", {0, 1})
        .Field("noCompletionRate", &S::noCompletionRate)
        .Attr("range", {0, 1})
        .Field("rewardNotEarnedRate", &S::rewardNotEarnedRate)
        .Attr("range", {0, 1})
        .Field("bannerSeconds", &S::bannerSeconds)
        .Field("bannerFailureRate", &S::bannerFailureRate)
        .Attr("range", {0, 1})
        .Field("bannerRetrySeconds", &S::bannerRetrySeconds);
}

}  // namespace Drovane::Internal::Advertisement
