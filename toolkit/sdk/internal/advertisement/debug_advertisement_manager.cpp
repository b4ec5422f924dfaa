/*
 * Answers ad requests with a preview overlay instead of a network. Both full-screen requests share
 * one path that instantiates the overlay template, starts its close timer and keeps the caller's
 * completion in a record until the overlay reports that it was closed. That report destroys the
 * overlay, drops the record and only then runs the completion. The manager owns the records while
 * the overlay's event holds raw pointers to them, so a handler has to be removed before its record
 * is freed. Banner requests use no overlay and call back at once.
 */
#include "toolkit/sdk/internal/advertisement/debug_advertisement_manager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/sdk/advertisement/advertisement_manager.h"
#include "toolkit/sdk/drovane_sdk.h"

namespace Drovane::Internal::Advertisement {

void DebugAdvertisementManager::Initialize() {
    SetIsInitialized(true);
    engine::Log::Message("Debug advertisement manager in use, nothing to initialize");
}

void DebugAdvertisementManager::ShowInterstitial(AdCompletion onShown) {
    ShowOverlay(kInterstitialHideTimer, DebugInterstitial::InterstitialDebugType::Interstitial,
                std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(AdCompletion onRewardedFinished) {
    ShowOverlay(kRewardedVideoHideTimer, DebugInterstitial::InterstitialDebugType::RewardedVideo,
                std::move(onRewardedFinished));
}

void DebugAdvertisementManager::ShowOverlay(float timer, DebugInterstitial::InterstitialDebugType type,
                                            AdCompletion completion) {
    // A missing template, a failed instance and a root without the component all end in the branch
    // below, which completes with false.
    const engine::ObjectTemplate* overlayTemplate = engine::Assets::LoadTemplate(kOverlayTemplate);
    engine::SceneObject* root = overlayTemplate ? overlayTemplate->Instantiate() : nullptr;
    DebugInterstitial* overlay = root ? root->GetComponent<DebugInterstitial>() : nullptr;
    if (!overlay) {
        // The template's own errors are in the log already.
        engine::Log::Error(std::string("The ad preview overlay \"") + kOverlayTemplate +
                           "\" has no DebugInterstitial; the ad fails");
        // The instance can exist without the component; nothing would ever close it, so it goes at
        // once.
        if (root) root->world().Destroy(root);
        if (completion) completion(false);
        return;
    }
    // An ad stays over everything, scene loads included, until it is closed.
    root->KeepAcrossSceneLoads();
    overlay->Initialize(timer, type);
    overlay_ = overlay;
    DropVanished();
    // Allocated on its own so that the address given to the event stays the same when pending_
    // grows or drops other records.
    auto pending = std::make_unique<PendingAd>();
    pending->owner = this;
    pending->overlay = overlay;
    pending->completion = std::move(completion);
    overlay->OnInterstitialClosed.Add({pending.get(), &PendingAd::Closed});
    pending_.push_back(std::move(pending));
}

void DebugAdvertisementManager::PendingAd::Closed(bool result) {
    if (DebugInterstitial* shown = overlay.Get()) {
        shown->OnInterstitialClosed.Remove({this, &PendingAd::Closed});
        shown->world().Destroy(shown->sceneObject());
    }
    // Completion and owner go into locals first, because the erase below frees this object. The
    // call comes last, so a completion that shows another ad may add to pending_ without
    // disturbing the erase.
    AdCompletion call = std::move(completion);
    DebugAdvertisementManager* manager = owner;
    // This record goes now; nothing of it is touched after.
    std::erase_if(manager->pending_, [this](const std::unique_ptr<PendingAd>& p) { return p.get() == this; });
    if (call) call(result);
}

void DebugAdvertisementManager::DropVanished() {
    std::erase_if(pending_, [](const std::unique_ptr<PendingAd>& p) { return !p->overlay.Get(); });
}

// Overlays still open are left in the world, so their events must forget the records about to be
// freed. The waiting completions are dropped uncalled.
DebugAdvertisementManager::~DebugAdvertisementManager() {
    for (const auto& pending : pending_)
        if (DebugInterstitial* shown = pending->overlay.Get())
            shown->OnInterstitialClosed.Remove({pending.get(), &PendingAd::Closed});
}

void DebugAdvertisementManager::ShowBanner(AdCallback onShown) {
    // Without an SDK manager the flag is skipped, but the callback still runs.
    if (auto* sdk = DrovaneSDK::Advertisement()) sdk->SetBannerDisplayed(true);
    if (onShown) onShown();
}

void DebugAdvertisementManager::HideBanner(AdCallback onHidden) {
    if (auto* sdk = DrovaneSDK::Advertisement()) sdk->SetBannerDisplayed(false);
    if (onHidden) onHidden();
}

void DebugAdvertisementManager::ShowTestSuite() {
    engine::Log::Warning("Editor cannot show mediation test");
}

void DebugAdvertisementManager::RefreshUserConsent(bool) {
    engine::Log::Warning("Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!");
}

}  // namespace Drovane::Internal::Advertisement
