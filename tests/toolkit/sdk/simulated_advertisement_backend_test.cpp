#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "tests/toolkit/sdk/ad_fixture.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_backend.h"

namespace AdTests {
namespace {

using Drovane::Internal::Advertisement::SimulatedAdvertisementBackend;
using Drovane::Internal::Advertisement::SimulatedAdvertisementSettings;

// Settings with nothing left to chance unless a test asks: every load fills after exactly 2 s.
SimulatedAdvertisementSettings Certain() {
    SimulatedAdvertisementSettings s;
    s.initializeSeconds = 1.0f;
    s.loadSecondsMin = s.loadSecondsMax = 2.0f;
    s.interstitialFillRate = s.rewardedVideoFillRate = 1.0f;
    s.interstitialSeconds = 5.0f;
    s.rewardedVideoSeconds = 15.0f;
    s.showFailureRate = s.noCompletionRate = s.rewardNotEarnedRate = 0.0f;
    s.bannerSeconds = 0.5f;
    s.bannerFailureRate = 0.0f;
    return s;
}

class SimulatedBackendTest : public AdFixture {
protected:
    SimulatedAdvertisementBackend& Use(const SimulatedAdvertisementSettings& settings) {
        auto backend = std::make_unique<SimulatedAdvertisementBackend>(settings);
        SimulatedAdvertisementBackend& out = *backend;
        Internal().SetBackend(std::move(backend), "simulated");
        Internal().Initialize();
        return out;
    }
    // Frames of 1/60 s until `done` holds or `seconds` have passed; the unscaled seconds it took.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        const double start = world->time().unscaledTime;
        while (!done() && world->time().unscaledTime - start < seconds)
            Frames(1);
        return world->time().unscaledTime - start;
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
};

TEST_F(SimulatedBackendTest, ItStartsThenLoadsAfterItsLatencyAndLoadsAgainAfterAShow) {
    SimulatedAdvertisementBackend& backend = Use(Certain());
    EXPECT_FALSE(Internal().IsSdkInitialized());
    EXPECT_NEAR(RunUntil([] { return DrovaneInternal::Advertisement().IsSdkInitialized(); }, 10), 1.0, 0.02);
    EXPECT_FALSE(backend.IsInterstitialAvailable());
    EXPECT_NEAR(RunUntil([&] { return backend.IsInterstitialAvailable(); }, 10), 2.0, 0.02);
    EXPECT_TRUE(backend.IsRewardedVideoAvailable());

    std::optional<bool> result;
    Internal().ShowInterstitial([&](bool r) { result = r; });
    EXPECT_TRUE(backend.Showing());
    EXPECT_FALSE(backend.IsInterstitialAvailable()) << "the loaded ad is used up";
    EXPECT_NEAR(RunUntil([&] { return result.has_value(); }, 20), 5.0, 0.02) << "it plays for 5 s";
    EXPECT_EQ(result, true);
    EXPECT_FALSE(backend.Showing());
    EXPECT_NEAR(RunUntil([&] { return backend.IsInterstitialAvailable(); }, 10), 2.0, 0.02) << "loaded again";
}

// Each failure the settings ask for reaches the caller the way it would from a real network.
TEST_F(SimulatedBackendTest, EachFailureSettingReachesTheCompletion) {
    struct Case {
        const char* what;
        std::function<void(SimulatedAdvertisementSettings&)> set;
        bool rewarded;
        std::optional<bool> result;  // empty: the completion never comes
        double within;               // seconds from the request to the completion
        const char* journal;         // the last ad line
    };
    const Case cases[] = {
        {"no fill", [](auto& s) { s.interstitialFillRate = 0; }, false, false, 0.0, "failed interstitial"},
        {"a show that fails", [](auto& s) { s.showFailureRate = 1; }, false, false, 0.0,
         "failed interstitial"},
        {"a completion that never comes", [](auto& s) { s.noCompletionRate = 1; }, false, std::nullopt, 60.0,
         "show interstitial"},
        {"a reward not earned", [](auto& s) { s.rewardNotEarnedRate = 1; }, true, false, 15.0,
         "failed rewarded-video"},
        {"a reward earned", [](auto&) {}, true, true, 15.0, "completed rewarded-video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>();
        recorder->Clear();
        SimulatedAdvertisementSettings settings = Certain();
        c.set(settings);
        SimulatedAdvertisementBackend& backend = Use(settings);
        Run(10);  // started and loaded, where it fills
        EXPECT_EQ(c.rewarded ? backend.IsRewardedVideoAvailable() : backend.IsInterstitialAvailable(),
                  settings.interstitialFillRate > 0);

        std::optional<bool> result;
        int calls = 0;
        auto done = [&](bool r) {
            result = r;
            ++calls;
        };
        if (c.rewarded)
            Internal().ShowRewardedVideo(done);
        else
            Internal().ShowInterstitial(done);
        const double took = RunUntil([&] { return result.has_value(); }, 60);
        EXPECT_EQ(result, c.result);
        EXPECT_NEAR(took, c.within, 0.02);
        Run(30);
        EXPECT_LE(calls, 1);
        const std::string last = AdLines().back();
        EXPECT_EQ(last.substr(0, last.find(" simulated")), c.journal);
    }
}

TEST_F(SimulatedBackendTest, ABannerThatFailsNeverCallsBack) {
    for (float failure : {0.0f, 1.0f}) {
        SCOPED_TRACE(failure);
        world = std::make_unique<engine::World>();
        SimulatedAdvertisementSettings settings = Certain();
        settings.bannerFailureRate = failure;
        SimulatedAdvertisementBackend& backend = Use(settings);
        Run(2);
        bool shown = false;
        Internal().ShowBanner([&] { shown = true; });
        const double took = RunUntil([&] { return shown; }, 10);
        EXPECT_EQ(shown, failure == 0.0f);
        EXPECT_EQ(backend.BannerShown(), shown);
        if (shown) {
            EXPECT_NEAR(took, 0.5, 0.02);
        }
        Internal().HideBanner({});
        EXPECT_FALSE(backend.BannerShown());
    }
}

TEST_F(SimulatedBackendTest, BeforeItHasStartedNothingIsAvailableAndAShowFails) {
    SimulatedAdvertisementBackend& backend = Use(Certain());
    std::optional<bool> result;
    Internal().ShowRewardedVideo([&](bool r) { result = r; });
    EXPECT_EQ(result, false);
    bool banner = false;
    backend.ShowBanner([&] { banner = true; });
    Run(5);
    EXPECT_FALSE(banner) << "asked before the start: dropped";
}

// Its draws come from its own sequence: a seeded run repeats itself, and the game's draws after the
// start are the same whatever the ads do.
TEST_F(SimulatedBackendTest, ASeededRunRepeatsAndLeavesTheGamesDrawsAlone) {
    SimulatedAdvertisementSettings settings = Certain();
    settings.interstitialFillRate = 0.5f;
    settings.loadSecondsMin = 0.5f;
    settings.loadSecondsMax = 3.0f;
    auto timeline = [&](bool withAds) {
        world = std::make_unique<engine::World>();
        engine::Random::InitState(99);
        std::vector<double> fills;
        if (withAds) {
            SimulatedAdvertisementBackend& backend = Use(settings);
            for (int i = 0; i < 5; ++i) {
                fills.push_back(RunUntil([&] { return backend.IsInterstitialAvailable(); }, 60));
                Internal().ShowInterstitial({});
            }
        } else {
            for (int i = 0; i < 4; ++i)
                engine::Random::NextU32();  // the start's seed draw
        }
        fills.push_back(engine::Random::value());
        return fills;
    };
    const std::vector<double> first = timeline(true);
    EXPECT_EQ(timeline(true), first);
    EXPECT_EQ(timeline(false).back(), first.back());
}

TEST_F(SimulatedBackendTest, SettingsOutOfRangeAreNamedAndBroughtIntoRange) {
    SimulatedAdvertisementSettings settings = Certain();
    settings.interstitialFillRate = 1.5f;
    settings.bannerSeconds = -1.0f;
    engine::LogCapture log;
    SimulatedAdvertisementBackend backend(settings);
    const auto errors = log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("SimulatedAdvertisement.interstitialFillRate must lie in [0, 1]"),
              std::string::npos);
    EXPECT_NE(errors[1].find("SimulatedAdvertisement.bannerSeconds must not be negative"), std::string::npos);
    EXPECT_EQ(backend.Settings().interstitialFillRate, 1.0f);
    EXPECT_EQ(backend.Settings().bannerSeconds, 0.0f);
}

}  // namespace
}  // namespace AdTests
