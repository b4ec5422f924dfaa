/*
 * Checks and repairs the simulation's settings and describes them to reflection. Problems and
 * InRange walk the same list of values through one visitor, so both cover the same fields; the
 * first only reports, the second returns a corrected copy. A new setting has to be added to that
 * list and to Reflect, or it goes unchecked or undescribed.
 */
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_settings.h"

#include <algorithm>
#include <utility>

namespace Drovane::Internal::Advertisement {

namespace {

// Visits every value with its field name and whether it is a rate (in [0, 1]) or a time (>= 0).
template <class S, class F>
void ForEachValue(S& s, F&& visit) {
    // S is const when Problems calls and mutable when InRange does, so one list serves both
    // reading and writing. Its order is also the order of the messages.
    visit(s.interstitialFillRate, "interstitialFillRate", true);
    visit(s.rewardedVideoFillRate, "rewardedVideoFillRate", true);
    visit(s.showFailureRate, "showFailureRate", true);
    visit(s.noCompletionRate, "noCompletionRate", true);
    visit(s.rewardNotEarnedRate, "rewardNotEarnedRate", true);
    visit(s.bannerFailureRate, "bannerFailureRate", true);
    visit(s.initializeSeconds, "initializeSeconds", false);
    visit(s.loadSecondsMin, "loadSecondsMin", false);
    visit(s.loadSecondsMax, "loadSecondsMax", false);
    visit(s.interstitialSeconds, "interstitialSeconds", false);
    visit(s.rewardedVideoSeconds, "rewardedVideoSeconds", false);
    visit(s.bannerSeconds, "bannerSeconds", false);
    visit(s.bannerRetrySeconds, "bannerRetrySeconds", false);
}

}  // namespace

std::vector<std::string> SimulatedAdvertisementSettings::Problems() const {
    std::vector<std::string> problems;
    ForEachValue(*this, [&](float value, const char* field, bool rate) {
        // Written so that NaN fails both tests.
        if (rate && !(value >= 0.0f && value <= 1.0f))
            problems.push_back(std::string("SimulatedAdvertisement.") + field + " must lie in [0, 1], not " +
                               std::to_string(value));
        else if (!rate && !(value >= 0.0f))
            problems.push_back(std::string("SimulatedAdvertisement.") + field + " must not be negative, not " +
                               std::to_string(value));
    });
    // Compares the values as authored, so a minimum of 1 with a maximum of -2 gives two messages:
    // one for the negative value and this one.
    if (loadSecondsMax < loadSecondsMin)
        problems.emplace_back("SimulatedAdvertisement.loadSecondsMax is below loadSecondsMin");
    return problems;
}

SimulatedAdvertisementSettings SimulatedAdvertisementSettings::InRange() const {
    SimulatedAdvertisementSettings s = *this;
    ForEachValue(s, [](float& value, const char*, bool rate) {
        // 1.5 becomes 1 and -0.2 becomes 0. NaN fails the range test and is not above 1 either, so
        // it becomes 0 too.
        if (rate && !(value >= 0.0f && value <= 1.0f)) value = value > 1.0f ? 1.0f : 0.0f;
        if (!rate && !(value >= 0.0f)) value = 0.0f;
    });
    // Runs after negatives are set to 0: a minimum of 2 with a maximum of -1 first becomes 2 and
    // 0, then 0 and 2. DrawRange relies on this order of the bounds.
    if (s.loadSecondsMax < s.loadSecondsMin) std::swap(s.loadSecondsMin, s.loadSecondsMax);
    return s;
}

void SimulatedAdvertisementSettings::Reflect(engine::TypeBuilder<SimulatedAdvertisementSettings>& t) {
    using S = SimulatedAdvertisementSettings;
    // These names match the ones Problems puts in its messages, so a logged problem points to the
    // field to edit.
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
