#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ad_ui_fixture.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/advertisement/advertisement_base.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"
#include "toolkit/sdk/plexa_manager/advertisement.h"
#include "toolkit/sdk/plexa_manager/advertisements/loading_ads_background.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace AdTests {

using Drovane::Internal::Advertisement::AdCallback;
using Drovane::Internal::Advertisement::AdCompletion;
using DrovaneTools::PlexaManager::Advertisement;

// An ad network under the test's control: it answers availability as told and keeps each
// completion until the test finishes the ad (or never does).
class FakeAdBackend final : public Drovane::Internal::Advertisement::AdvertisementBase {
public:
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    bool completeAtOnce = false;  // finish every full-screen ad inside the call
    int interstitialsShown = 0, rewardedShown = 0, bannersShown = 0, bannersHidden = 0;
    AdCompletion pending;  // the ad in flight

    void Initialize() override { SetIsInitialized(true); }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void ShowInterstitial(AdCompletion onShown) override {
        ++interstitialsShown;
        Take(std::move(onShown));
    }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo(AdCompletion onRewardedFinished) override {
        ++rewardedShown;
        Take(std::move(onRewardedFinished));
    }
    void ShowBanner(AdCallback onShown) override {
        ++bannersShown;
        if (onShown) onShown();
    }
    void HideBanner(AdCallback onHidden) override {
        ++bannersHidden;
        if (onHidden) onHidden();
    }
    void ShowTestSuite() override {}
    void RefreshUserConsent(bool) override {}

    // Ends the ad in flight, as the network would report it.
    void Finish(bool result) {
        AdCompletion done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done) << "no ad in flight";
        done(result);
    }

private:
    void Take(AdCompletion done) {
        if (completeAtOnce) {
            if (done) done(true);
            return;
        }
        pending = std::move(done);
    }
};

// The real start-up (SDK root, internal and SDK-facing ad managers) over in-memory preferences and
// resources, a wall clock that moves with the frames, recorded analytics and the fake network; the
// controller comes from its authored template, with its loading background, and is initialised.
class AdControllerTest : public AdUiTest {
protected:
    static constexpr int64_t kStartMs = 1'767'225'600'000;  // a whole second

    void SetUp() override {
        engine::Prefs::SetStore(prefs);
        resources->Add("BuildHelpersSetting", [] { return std::make_unique<DrovaneTools::BuildSetting>(); });
        engine::Resources::SetSource(resources);
        engine::Clock::Install(&clock);
        recorder = Drovane::Services::AnalyticsRecorder::Install();
        DrovaneTools::RunStartup(*world);
        auto fake = std::make_unique<FakeAdBackend>();
        backend = fake.get();
        DrovaneInternal::Advertisement().SetBackend(std::move(fake), "fake");
        DrovaneInternal::Advertisement().Initialize();
        {
            engine::World::ConstructionScope scope(*world);
            auto* handler = world->CreateObject("Touch Input")
                                ->AddComponent<DrovaneTools::TouchInput::TouchInputHandler>();
            handler->Settings = &touchSettings;
            handler->autoEnabledOnStart = true;
        }
    }
    void TearDown() override {
        DrovaneTools::BuildSetting::SetBuildTypeOverride(std::nullopt);
        world.reset();
        Drovane::Services::AnalyticsServices::UseJournal();
        engine::Clock::Install(nullptr);
        engine::Resources::SetSource(nullptr);
        engine::Prefs::SetStore(nullptr);
    }

    // The controller as the game makes it, initialised; `configure` runs just before Initialize.
    Advertisement* StartController(const std::function<void(Advertisement&)>& configure = {}) {
        engine::ObjectTemplate* authored = engine::Assets::LoadTemplate("ads/Advertisement");
        EXPECT_NE(authored, nullptr);
        if (!authored) return nullptr;
        ads = authored->Instantiate()->GetComponent<Advertisement>();
        EXPECT_EQ(Advertisement::Instance(), ads);
        if (configure) configure(*ads);
        ads->Initialize();
        initializedAt = clock.UnixMilliseconds();
        return ads;
    }

    // Frames of game time with the wall clock moving along.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            clock.AdvanceSeconds(dt);
            world->Tick(dt);
        }
    }
    // Sets the wall clock to `seconds` after Initialize, without a frame.
    void ClockAt(double seconds) { clock.Set(initializedAt + static_cast<int64_t>(seconds * 1000.0)); }

    // The ad design events sent so far, by id (start-up sends its own).
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> ids;
        for (const auto& r : recorder->Of("game-analytics", "design")) {
            std::string id = r["id"].get<std::string>();
            if (id.rfind("AdsEstimation:", 0) == 0) ids.push_back(std::move(id));
        }
        return ids;
    }
    size_t CountDesign(const std::string& id) const {
        size_t n = 0;
        for (const std::string& e : DesignEvents())
            n += e == id;
        return n;
    }

    DrovaneTools::PlexaManager::Advertisements::LoadingAdsBackground* Background() const {
        return ads->loadingAdsBackground.Get();
    }
    // Taps the loading background's close button through the UI event system.
    void TapClose() {
        engine::SceneObject* close = Background()->transform()->Find("Close")->sceneObject();
        const engine::Rect r = close->GetComponent<engine::RectTransform>()->WorldRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    std::shared_ptr<engine::MemoryPrefsStore> prefs = std::make_shared<engine::MemoryPrefsStore>();
    std::shared_ptr<engine::MemoryResourceSource> resources =
        std::make_shared<engine::MemoryResourceSource>();
    engine::ManualClock clock{kStartMs};
    std::shared_ptr<Drovane::Services::AnalyticsRecorder> recorder;
    DrovaneTools::TouchInput::TouchManagerSettings touchSettings;
    FakeAdBackend* backend = nullptr;
    Advertisement* ads = nullptr;
    int64_t initializedAt = kStartMs;
};

}  // namespace AdTests
