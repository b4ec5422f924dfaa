#pragma once

#include <string>
#include <vector>

#include "engine/data/reflection.h"

namespace Drovane::Internal::Advertisement {

// How the simulated mediation behaves: fill, latency and every way an ad can go wrong. Rates are
// chances in [0, 1]; times are seconds of unscaled frame time. Authored as "SimulatedAdvertisement"
// in the SDK constants.
struct SimulatedAdvertisementSettings {
    float initializeSeconds = 1.0f;  // until the SDK reports itself started
    // A load takes a latency drawn in [loadSecondsMin, loadSecondsMax]; it fills with the fill rate,
    // else the next load starts at once (no fill). An ad that was shown is loaded again.
    float loadSecondsMin = 1.0f;
    float loadSecondsMax = 4.0f;
    float interstitialFillRate = 0.9f;
    float rewardedVideoFillRate = 0.8f;
    float interstitialSeconds = 5.0f;  // how long an interstitial plays
    float rewardedVideoSeconds = 15.0f;
    float showFailureRate = 0.0f;      // the ad fails to play: completes with false at once
    float noCompletionRate = 0.0f;     // the ad plays and its completion never comes
    float rewardNotEarnedRate = 0.1f;  // a rewarded video closed before its end: false
    float bannerSeconds = 0.5f;        // until a requested banner is on screen
    float bannerFailureRate = 0.1f;    // a banner load fails; the SDK tries again by itself
    float bannerRetrySeconds = 10.0f;  // after a failed banner load

    // One message per value out of its range, naming the field; empty when the settings are usable.
    std::vector<std::string> Problems() const;
    // The same settings brought into range (rates clamped, negative times 0, the latency bounds in order).
    SimulatedAdvertisementSettings InRange() const;

    static void Reflect(engine::TypeBuilder<SimulatedAdvertisementSettings>& t);
};

}  // namespace Drovane::Internal::Advertisement
