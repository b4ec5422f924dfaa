/*
 * Forwards the game's ad requests to the internal manager and keeps a background strip in step
 * with the banner. OnCreate builds the strip hidden; both ShowBanner forms then wait in a routine
 * for the ad SDK, ask for the banner, and reveal the strip from its callback. The other requests
 * are forwarded at once, without that wait. The strip and its image are held through Refs that are
 * tested before use, so the banner calls also work when either is absent.
 */
#include "toolkit/sdk/advertisement/advertisement_manager.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"

namespace Drovane::PlexaSDK::Advertisement {
namespace {

// This function shares its name with the Internal namespace. A name before :: is looked up only
// among namespaces and types, so both uses compile side by side.
Internal::Advertisement::AdvertisementManager& Internal() {
    return DrovaneInternal::Advertisement();
}

}  // namespace

void AdvertisementManager::OnCreate() {
    const engine::ObjectTemplate* strip = engine::Assets::LoadTemplate(kBannerBackgroundTemplate);
    if (!strip) {
        // The loader has named the file; the banner then shows without its strip.
        engine::Log::Error(std::string("The banner background \"") + kBannerBackgroundTemplate +
                           "\" could not be loaded");
        return;
    }
    engine::SceneObject* background = strip->Instantiate();
    background->KeepAcrossSceneLoads();
    BannerBackground = background;
    BannerBackroundImage = background->GetComponentInChildren<engine::Image>(true);
    if (engine::Image* image = BannerBackroundImage.Get()) {
        if (engine::RectTransform* rect = image->sceneObject()->GetComponent<engine::RectTransform>()) {
            // Only the height is replaced: a sizeDelta of (0, 80) with a BannerHeight of 50
            // becomes (0, 50).
            const engine::Vector2 size = rect->sizeDelta();
            rect->SetSizeDelta(
                {size.x, static_cast<float>(DrovaneInternal::ConfigurationConstants().BannerHeight)});
        }
    } else {
        engine::Log::Error(std::string("The banner background \"") + kBannerBackgroundTemplate +
                           "\" has no image");
    }
    // Must match the initial bannerDisplayed of false. SetBannerDisplayed ignores an unchanged
    // value, so a strip left active here would survive a HideBanner call made before the first
    // show.
    background->SetActive(false);
}

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (displayed == bannerDisplayed) return;
    bannerDisplayed = displayed;
    // The flag above is updated even when there is no strip.
    if (engine::SceneObject* background = BannerBackground.Get()) background->SetActive(displayed);
}

void AdvertisementManager::Initialize() {
    Internal().Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
    return Internal().IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return Internal().IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowInterstitial(AdCompletion onDone, std::string_view placement) {
    Internal().ShowInterstitial(std::move(onDone), placement);
}

void AdvertisementManager::ShowRewardedVideo(AdCompletion rewardedFinished, std::string_view placement) {
    Internal().ShowRewardedVideo(std::move(rewardedFinished), placement);
}

void AdvertisementManager::ShowBanner(AdCallback onDone) {
    ShowBannerWhenReady(nullptr, std::move(onDone));
}

void AdvertisementManager::ShowBanner(engine::Color bannerColor, AdCallback onDone) {
    ShowBannerWhenReady(&bannerColor, std::move(onDone));
}

void AdvertisementManager::ShowBannerWhenReady(const engine::Color* bannerColor, AdCallback onDone) {
    std::optional<engine::Color> color;
    // The pointer refers to ShowBanner's parameter, which is gone by the time the callbacks run,
    // so the colour is copied. Without one, the strip keeps its current colour.
    if (bannerColor) color = *bannerColor;
    engine::Ref<AdvertisementManager> self(this);
    // mutable lets onDone be moved out of the closure, which is therefore good for one run only.
    StartRoutine(WaitUntilInitialized([self, color, onDone = std::move(onDone)]() mutable {
        Internal().ShowBanner([self, color, onDone = std::move(onDone)] {
            if (onDone) onDone();
            // Looked up after onDone, because the manager may have gone during the wait or inside
            // onDone itself.
            AdvertisementManager* manager = self.Get();
            if (!manager) return;
            if (color)
                if (engine::Image* image = manager->BannerBackroundImage.Get()) image->color = *color;
            manager->SetBannerDisplayed(true);
        });
    }));
}

// Does not wait for the SDK or for a completion callback: the strip goes as soon as the request
// has been passed on.
void AdvertisementManager::HideBanner() {
    Internal().HideBanner({});
    SetBannerDisplayed(false);
}

void AdvertisementManager::ShowTestSuite() {
    Internal().ShowTestSuite();
}

// onDone is taken by value so that it lives in the coroutine's frame across the waits. If the SDK
// has already started, the loop body is skipped and no frame is waited for.
engine::Routine AdvertisementManager::WaitUntilInitialized(AdCallback onDone) {
    while (!Internal().IsSdkInitialized())
        co_await engine::Wait::NextFrame();
    if (onDone) onDone();
}

}  // namespace Drovane::PlexaSDK::Advertisement

SY_REGISTER_TYPE(Drovane::PlexaSDK::Advertisement::AdvertisementManager);
