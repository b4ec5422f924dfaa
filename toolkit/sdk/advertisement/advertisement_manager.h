#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "toolkit/sdk/internal/advertisement/advertisement_base.h"

namespace engine {
class SceneObject;
class Image;
}  // namespace engine

namespace Drovane::PlexaSDK::Advertisement {

using Internal::Advertisement::AdCallback;
using Internal::Advertisement::AdCompletion;

// The ad manager the game's ad controller talks to, on the SDK root object
// (DrovaneSDK::Advertisement()). Requests go to the internal manager; the banner gets a coloured
// strip ("BannerBackground", BannerHeight pixels tall) drawn behind it while it is displayed.
class AdvertisementManager final : public engine::Component {
public:
    static constexpr const char* kBannerBackgroundTemplate = "BannerBackground";

    // The strip behind the banner and its image; made when this component is created.
    engine::Ref<engine::SceneObject> BannerBackground;
    engine::Ref<engine::Image> BannerBackroundImage;

    bool BannerDisplayed() const { return bannerDisplayed; }
    // Shows or hides the strip when the value changes.
    void SetBannerDisplayed(bool displayed);

    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    // `placement` only names the request in the analytics journal.
    void ShowInterstitial(AdCompletion onDone, std::string_view placement = "default");
    void ShowRewardedVideo(AdCompletion rewardedFinished, std::string_view placement = "default");
    // Once the ad SDK has started: shows the banner, then onDone, then the strip.
    void ShowBanner(AdCallback onDone = {});
    // The same, and the strip takes bannerColor after onDone.
    void ShowBanner(engine::Color bannerColor, AdCallback onDone);
    void HideBanner();
    void ShowTestSuite();

protected:
    void OnCreate() override;
    // Checks once a frame whether the ad SDK has started, then runs onDone.
    engine::Routine WaitUntilInitialized(AdCallback onDone);

private:
    void ShowBannerWhenReady(const engine::Color* bannerColor, AdCallback onDone);

    bool bannerDisplayed = false;
};

}  // namespace Drovane::PlexaSDK::Advertisement
