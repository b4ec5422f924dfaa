/*
 * Gives ad tests a backend they control and a fixture that puts it under the internal ad manager.
 * Requests made through the manager end in FakeBackend, which notes them by name and holds the
 * completions of shown ads until the test runs them. A test calls UseFake once SetUp has built the
 * World, moves time on with Frames, and then reads the backend's calls or the journal's ad lines.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"
#include "toolkit/sdk/internal/advertisement/advertisement_base.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"

namespace AdTests {

using Drovane::Internal::Advertisement::AdCallback;
using Drovane::Internal::Advertisement::AdCompletion;
using Drovane::Internal::Advertisement::AdvertisementBackendChoice;
using Drovane::Internal::Advertisement::AdvertisementBackendKind;

// A backend that records what it is asked and completes only when the test says so.
class FakeBackend final : public Drovane::Internal::Advertisement::AdvertisementBase {
public:
    // Availability questions are listed along with show requests, so an exact comparison must
    // include them.
    std::vector<std::string> calls;
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    // Entries stay here after the test has run them, so an index is the number of the request,
    // counted from 0.
    std::vector<AdCompletion> interstitials;  // completions waiting, in request order
    std::vector<AdCompletion> rewardedVideos;
    std::vector<AdCallback> banners;

    // Initialize only notes the call, so the backend counts as initialised when the test says so
    // here; false takes it back.
    void MarkInitialized(bool initialized = true) { SetIsInitialized(initialized); }

    void Initialize() override { calls.push_back("Initialize"); }
    bool IsInterstitialAvailable() override {
        calls.push_back("IsInterstitialAvailable");
        return interstitialAvailable;
    }
    void ShowInterstitial(AdCompletion onShown) override {
        calls.push_back("ShowInterstitial");
        interstitials.push_back(std::move(onShown));
    }
    bool IsRewardedVideoAvailable() override {
        calls.push_back("IsRewardedVideoAvailable");
        return rewardedAvailable;
    }
    void ShowRewardedVideo(AdCompletion onRewardedFinished) override {
        calls.push_back("ShowRewardedVideo");
        rewardedVideos.push_back(std::move(onRewardedFinished));
    }
    void ShowBanner(AdCallback onShown) override {
        calls.push_back("ShowBanner");
        banners.push_back(std::move(onShown));
    }
    // Notes whether a callback was passed but neither stores nor runs it, so a test cannot
    // complete a hide.
    void HideBanner(AdCallback onHidden) override {
        calls.push_back(onHidden ? "HideBanner(callback)" : "HideBanner");
    }
    void ShowTestSuite() override { calls.push_back("ShowTestSuite"); }
    void RefreshUserConsent(bool result) override {
        calls.push_back(std::string("RefreshUserConsent(") + (result ? "true" : "false") + ")");
    }
};

// The analytics fixture plus a World of its own (the SDK state is per World) and no --ads override.
class AdFixture : public AnalyticsTests::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        AdvertisementBackendChoice::SetRunOverride(std::nullopt);
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The World goes first, while what the base fixture set up is still in place for its
        // components.
        world.reset();
        // Clears an override set by the test itself, so it cannot leak into the next one.
        AdvertisementBackendChoice::SetRunOverride(std::nullopt);
        AnalyticsFixture::TearDown();
    }

    // Looked up on each call, since the state belongs to the current World; do not keep the
    // reference beyond it.
    Drovane::Internal::Advertisement::AdvertisementManager& Internal() {
        return DrovaneInternal::Advertisement();
    }

    // Puts a fake backend under the internal manager and returns it.
    FakeBackend& UseFake() {
        auto fake = std::make_unique<FakeBackend>();
        // Taken before the move, which leaves fake empty. The object stays where it is but now
        // belongs to the manager, so the reference is good only while the manager keeps this
        // backend.
        FakeBackend& out = *fake;
        Internal().SetBackend(std::move(fake), "fake");
        return out;
    }

    // The journal's ad lines, without the sdk and kind, as "action adType sdkName placement".
    std::vector<std::string> AdLines() const {
        std::vector<std::string> out;
        // A banner shown with default names gives "show banner default default". A field that is
        // not a string makes get throw, which fails the test.
        for (const auto& r : recorder->Of("game-analytics", "ad"))
            out.push_back(r["action"].get<std::string>() + " " + r["adType"].get<std::string>() + " " +
                          r["sdkName"].get<std::string>() + " " + r["placement"].get<std::string>());
        return out;
    }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            world->Tick(dt);
    }

    std::unique_ptr<engine::World> world;
};

}  // namespace AdTests
