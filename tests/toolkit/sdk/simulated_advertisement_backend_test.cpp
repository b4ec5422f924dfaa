#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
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

// A banner that fails to load is tried again by the network itself, every bannerRetrySeconds, until
// it loads or is hidden; one that always fails never calls back.
TEST_F(SimulatedBackendTest, AFailedBannerIsTriedAgainUntilItLoadsOrIsHidden) {
    const struct {
        float failureRate;
        std::optional<double> shownAfter;  // seconds from the request
    } cases[] = {{0.0f, 0.5}, {1.0f, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failureRate);
        world = std::make_unique<engine::World>();
        SimulatedAdvertisementSettings settings = Certain();
        settings.bannerFailureRate = c.failureRate;
        SimulatedAdvertisementBackend& backend = Use(settings);
        Run(2);
        int shown = 0;
        Internal().ShowBanner([&] { ++shown; });
        const double took = RunUntil([&] { return shown > 0; }, 120);
        EXPECT_EQ(backend.BannerShown(), c.shownAfter.has_value());
        if (c.shownAfter) {
            EXPECT_NEAR(took, *c.shownAfter, 0.02);
        }
        Run(30);
        EXPECT_EQ(shown, c.shownAfter ? 1 : 0);
        Internal().HideBanner({});
        EXPECT_FALSE(backend.BannerShown());
    }

    // Half of the loads fail: the banner comes after whole retries, and a hide stops the trying.
    SimulatedAdvertisementSettings settings = Certain();
    settings.bannerFailureRate = 0.5f;
    world = std::make_unique<engine::World>();
    engine::Random::InitState(3);
    Use(settings);
    Run(2);
    std::vector<double> waits;
    for (int i = 0; i < 12; ++i) {
        bool shown = false;
        Internal().ShowBanner([&] { shown = true; });
        waits.push_back(RunUntil([&] { return shown; }, 300));
        Internal().HideBanner({});
    }
    int retried = 0;
    for (double wait : waits) {
        const double retries = (wait - 0.5) / 10.5;
        EXPECT_NEAR(retries, std::round(retries), 0.01) << wait;
        retried += retries > 0.5 ? 1 : 0;
    }
    EXPECT_GT(retried, 0);
    EXPECT_LT(retried, 12);
    bool late = false;
    Internal().ShowBanner([&] { late = true; });
    Internal().HideBanner({});
    Run(60);
    EXPECT_FALSE(late) << "hidden before it loaded";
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

// A long run against an unreliable network with a caller that asks for an interstitial whenever
// it can and for a rewarded video now and then: every interstitial handed to the network comes at
// least InterstitialDelay after the end of the full-screen ad before it, only those inside the gap
// are refused, and no caller hears twice.
TEST_F(SimulatedBackendTest, AnUnreliableNetworkKeepsTheGapAndCallsEachCallerAtMostOnce) {
    SimulatedAdvertisementSettings settings = Certain();
    settings.loadSecondsMin = 0.5f;
    settings.loadSecondsMax = 3.0f;
    settings.interstitialFillRate = settings.rewardedVideoFillRate = 0.7f;
    settings.showFailureRate = 0.15f;
    settings.noCompletionRate = 0.1f;
    settings.rewardNotEarnedRate = 0.3f;
    settings.rewardedVideoSeconds = 10.0f;
    const engine::LogCapture quiet;  // thousands of no-fill notes
    Use(settings);
    const int64_t start = clock.UnixMilliseconds();
    auto nowMs = [&] { return clock.UnixMilliseconds() - start; };

    int64_t lastEnd = -1;      // ms of the last full-screen completion
    std::set<size_t> pending;  // ads handed on and not yet called back
    double waitingSince = 0;
    int shown = 0, refused = 0, ended = 0, lost = 0;
    std::vector<int> calls;
    // The last ad line's action; the journal line of an outcome is written before the caller hears.
    auto lastAction = [&] { return recorder->Records().back()["action"].get<std::string>(); };
    auto request = [&](bool rewarded) {
        const size_t index = calls.size();
        calls.push_back(0);
        const size_t before = recorder->Records().size();
        auto done = [&, index](bool) {
            ++calls[index];
            if (lastAction() == "refused") return;
            ++ended;
            lastEnd = nowMs();
            pending.erase(index);
        };
        const bool inGap = lastEnd >= 0 && nowMs() - lastEnd < 30'000;
        if (rewarded)
            Internal().ShowRewardedVideo(done);
        else
            Internal().ShowInterstitial(done);
        const std::string outcome = recorder->Records().at(before + 1)["action"].get<std::string>();
        if (outcome == "show") {
            ++shown;
            if (calls[index] == 0) pending.insert(index);  // else it failed at once
            EXPECT_TRUE(rewarded || !inGap) << "handed on inside the gap at " << nowMs();
        } else {
            ++refused;
            EXPECT_EQ(outcome, "refused");
            EXPECT_TRUE(!rewarded && inGap) << "refused outside the gap at " << nowMs();
        }
        waitingSince = world->time().unscaledTime;
    };
    for (int frame = 0; frame < 60 * 60 * 20; ++frame) {  // twenty minutes
        clock.Set(start + static_cast<int64_t>(world->time().unscaledTime * 1000.0));
        if (!pending.empty() && world->time().unscaledTime - waitingSince > 30.0) {
            lost += static_cast<int>(pending.size());  // never came: the caller gives up waiting
            pending.clear();
        }
        if (pending.empty()) {
            if (frame % 1200 == 0 && Internal().IsRewardedVideoAvailable()) {
                request(true);
            } else if (Internal().IsInterstitialAvailable()) {
                request(false);
            }
        }
        Frames(1);
    }
    for (int c : calls)
        EXPECT_LE(c, 1);
    EXPECT_GT(shown, 20);
    EXPECT_GT(refused, 1000) << "the caller asks every frame inside the gap";
    EXPECT_GT(lost, 0) << "some completions never came";
    EXPECT_EQ(shown, ended + lost + static_cast<int>(pending.size()))
        << "every ad handed on ended once or was lost";
}

}  // namespace
}  // namespace AdTests
