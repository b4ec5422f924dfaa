/*
 * Checks the SDK's advertisement manager: the banner strip it owns and the requests it hands to
 * the internal manager. Tests call Start to set up the SDK, and those that follow individual
 * requests then put a FakeBackend in place, which records calls and keeps the completions until
 * the test fires them. ShowBanner touches the strip only once the SDK has started and the backend
 * has called back, while SetBannerDisplayed switches it at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/toolkit/sdk/ad_fixture.h"
#include "toolkit/sdk/advertisement/advertisement_manager.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/sdk_setup.h"

namespace AdTests {
namespace {

using SdkAdvertisementManager = Drovane::PlexaSDK::Advertisement::AdvertisementManager;

class SdkAdvertisementManagerTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        // A fixed size gives the strip's width a known value to be compared with; TearDown resets
        // it because the screen is shared between tests.
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        AdFixture::TearDown();
        engine::Screen::Reset();
    }

    // Runs the whole setup inside this call, so custom constants or log listeners that should take
    // part in it must be in place beforehand.
    SdkAdvertisementManager& Start() {
        Drovane::SDKSetup::SetupSDK(*world);
        SdkAdvertisementManager* manager = DrovaneSDK::Advertisement();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // A strip that does not exist counts as hidden, so the object is tested before its active flag
    // is read.
    static bool StripShown(const SdkAdvertisementManager& m) {
        return m.BannerBackground.Get() && m.BannerBackground->activeSelf();
    }
};

TEST_F(SdkAdvertisementManagerTest, TheStripIsMadeHiddenAtTheBottomBannerHeightTall) {
    // Registered before Start, since the strip takes its height from these constants when setup
    // creates it.
    resources->Add(DrovaneInternal::kConstantsResource, [] {
        auto constants = std::make_unique<Drovane::DrovaneCustomConstants>();
        constants->BannerHeight = 200;
        return constants;
    });
    SdkAdvertisementManager& manager = Start();
    EXPECT_EQ(manager.sceneObject(), world->FindObject(Drovane::SDKSetup::MainObjectName));
    ASSERT_NE(manager.BannerBackground.Get(), nullptr);
    ASSERT_NE(manager.BannerBackroundImage.Get(), nullptr);
    EXPECT_FALSE(manager.BannerBackground->activeSelf());
    EXPECT_FALSE(manager.BannerDisplayed());
    EXPECT_EQ(manager.BannerBackground->scene(), world->persistentScene()) << "kept across scene loads";

    manager.SetBannerDisplayed(true);
    Frames(1);
    auto* rect = manager.BannerBackroundImage->sceneObject()->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Rect area = rect->rect();
    EXPECT_FLOAT_EQ(area.height, 200.0f) << "pixels: the strip's canvas does not scale";
    EXPECT_FLOAT_EQ(area.width, 540.0f) << "across the whole screen";
    // The position is that of the pivot, so the pivot's share of the height is taken off to reach
    // the lower edge: a centred pivot at y 100 on a 200-pixel strip gives 0.
    EXPECT_FLOAT_EQ(rect->transform()->position().y - rect->pivot().y * area.height, 0.0f) << "at the bottom";
}

TEST_F(SdkAdvertisementManagerTest, BannerDisplayedDrivesTheStrip) {
    SdkAdvertisementManager& manager = Start();
    // The sequence repeats both values as well as changing them, so setting the same state twice
    // must leave the strip as it was.
    for (bool displayed : {true, true, false, false, true}) {
        manager.SetBannerDisplayed(displayed);
        EXPECT_EQ(manager.BannerDisplayed(), displayed);
        EXPECT_EQ(StripShown(manager), displayed);
    }
    // The value is what counts: a strip switched behind its back is only put right on a change.
    manager.BannerBackground->SetActive(false);
    // The stored value is still true from the end of the loop, so this call is no change and
    // leaves the strip hidden.
    manager.SetBannerDisplayed(true);
    EXPECT_FALSE(StripShown(manager));
}

// The banner waits for the ad SDK to start, checking once a frame; when it is shown the caller
// hears first, then the strip takes the colour and shows.
TEST_F(SdkAdvertisementManagerTest, ShowBannerWaitsForTheSdkThenCallsBackThenColoursAndShowsTheStrip) {
    SdkAdvertisementManager& manager = Start();
    FakeBackend& fake = UseFake();
    const engine::Color before = manager.BannerBackroundImage->color;
    const engine::Color wanted(0.9f, 0.2f, 0.3f, 1.0f);

    std::vector<std::string> seen;
    // The callback notes the strip's state at the moment it runs; looking after the call would
    // only show the final state and not the order.
    manager.ShowBanner(wanted, [&] {
        seen.push_back(StripShown(manager) ? "strip shown" : "strip hidden");
        seen.push_back(manager.BannerBackroundImage->color == before ? "old colour" : "new colour");
    });
    Frames(30);
    EXPECT_TRUE(fake.calls.empty()) << "not started: the banner is not asked for";
    fake.MarkInitialized();
    EXPECT_TRUE(fake.calls.empty()) << "the start is seen on the next frame's check";
    Frames(1);
    ASSERT_EQ(fake.calls, std::vector<std::string>{"ShowBanner"});
    EXPECT_TRUE(seen.empty()) << "waits for the banner to be shown";
    EXPECT_FALSE(StripShown(manager));

    // Fires the stored completion by hand; the callback, the colour and the showing all happen
    // inside this one call, so no frame is needed before the checks.
    fake.banners.at(0)();
    EXPECT_EQ(seen, (std::vector<std::string>{"strip hidden", "old colour"}));
    EXPECT_EQ(manager.BannerBackroundImage->color, wanted);
    EXPECT_TRUE(StripShown(manager));
    EXPECT_TRUE(manager.BannerDisplayed());

    fake.calls.clear();
    manager.HideBanner();
    // Unlike showing, hiding does not wait: the request and the hidden strip are both there as
    // soon as the call returns.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"HideBanner"});
    EXPECT_FALSE(StripShown(manager));

    // Without a colour the strip keeps the one it has.
    manager.ShowBanner({});
    // The second request is already stored although no frame has run, because a started SDK is
    // asked at once.
    fake.banners.at(1)();
    EXPECT_EQ(manager.BannerBackroundImage->color, wanted);
    EXPECT_TRUE(StripShown(manager));
}

TEST_F(SdkAdvertisementManagerTest, WithoutABackendTheBannerWaitsForAStartThatNeverComes) {
    SdkAdvertisementManager& manager = Start();
    // Done after Start, because setup installs a backend of its own that has already started.
    Internal().SetBackend(nullptr, "none");
    // Capturing begins after the backend is removed, so only messages from the waiting itself
    // would count.
    engine::LogCapture log;
    bool done = false;
    manager.ShowBanner([&] { done = true; });
    Frames(120);
    EXPECT_FALSE(done);
    EXPECT_FALSE(StripShown(manager));
    EXPECT_TRUE(log.All().empty()) << "waiting asks only whether the SDK started";
}

TEST_F(SdkAdvertisementManagerTest, RequestsPassStraightToTheInternalManager) {
    SdkAdvertisementManager& manager = Start();
    FakeBackend& fake = UseFake();
    // The two kinds are given different answers, so a query sent to the wrong one would be
    // noticed.
    fake.interstitialAvailable = false;
    EXPECT_FALSE(manager.IsInterstitialAvailable());
    EXPECT_TRUE(manager.IsRewardedVideoAvailable());
    std::vector<bool> results;
    manager.ShowInterstitial([&](bool r) { results.push_back(r); }, "menu");
    manager.ShowRewardedVideo([&](bool r) { results.push_back(r); });
    manager.ShowTestSuite();
    manager.Initialize();
    // The completions are fired after all the requests and with different results, so a callback
    // attached to the wrong request would change the list.
    fake.interstitials.at(0)(true);
    fake.rewardedVideos.at(0)(false);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // The list is compared whole, so an extra call, a missing one or a change of order fails as
    // well.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"IsInterstitialAvailable", "IsRewardedVideoAvailable",
                                                    "ShowInterstitial", "ShowRewardedVideo", "ShowTestSuite",
                                                    "Initialize"}));
    // The journal line carries the backend's name and the placement, which shows that "menu"
    // survived the hand-over.
    EXPECT_EQ(AdLines().at(0), "request interstitial fake menu");
}

// The SDK root starts the ad manager before analytics: the preview backend has started before the
// first analytics call goes out.
TEST_F(SdkAdvertisementManagerTest, TheRootStartsAdsBeforeAnalytics) {
    // 99 marks a message that was never seen; starting from 0 would let the test pass without any
    // ad start.
    size_t analyticsCallsWhenAdsStarted = 99;
    const int id = engine::Log::AddListener([&](const engine::LogEntry& e) {
        // The match is on the exact text, so rewording that log message leaves the marker at 99
        // and fails the test.
        if (e.message == "Debug advertisement manager in use, nothing to initialize")
            analyticsCallsWhenAdsStarted = recorder->Records().size();
    });
    Start();
    // The listener refers to a local variable, so it is removed before the test returns.
    engine::Log::RemoveListener(id);
    EXPECT_EQ(analyticsCallsWhenAdsStarted, 0u);
    // Without this, a run that sent no analytics at all would also satisfy the count of 0 above.
    EXPECT_FALSE(recorder->Records().empty());
    EXPECT_TRUE(Internal().IsSdkInitialized());
}

}  // namespace
}  // namespace AdTests
