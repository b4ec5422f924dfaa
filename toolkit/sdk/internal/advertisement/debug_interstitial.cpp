/*
 * Sets up the preview ad overlay and turns the way it ends into one result. Initialize finds the
 * close button and the message below this object and subscribes to the button's click. That click,
 * or a call marking the ad as failed, goes through Close, which raises OnInterstitialClosed.
 */
#include "toolkit/sdk/internal/advertisement/debug_interstitial.h"

#include <string>

#include "engine/core/float_text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "toolkit/sdk/internal/advertisement/hide_button.h"

namespace Drovane::Internal::Advertisement {
namespace {

// 3 as "3", 2.5 as "2.5".
std::string SecondsText(float seconds) {
    return engine::ShortestFloatText(seconds);
}

// The overlay's message: the first text that is not part of the close button.
engine::Text* FindMessage(const engine::SceneObject& root, const HideButton* button) {
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) {
        // With no button found, no text counts as part of it and the first one is returned.
        const bool inButton = button && text->GetComponentInParent<HideButton>(true) == button;
        if (!inButton) return text;
    }
    return nullptr;
}

}  // namespace

void DebugInterstitial::Initialize(float timer, InterstitialDebugType interstitialDebugType) {
    type_ = interstitialDebugType;
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder = kSortingOrder;
    hideButton_ = GetComponentInChildren<HideButton>(true);
    text_ = FindMessage(*sceneObject(), hideButton_.Get());
    if (HideButton* button = hideButton_.Get()) {
        // The button reads HideTimer afresh on each Update and click, so setting it after the
        // button was created still takes effect.
        button->HideTimer = timer;
        button->OnHideButtonClicked.Add({this, &DebugInterstitial::CloseInterstitial});
    }
    if (engine::Text* text = text_.Get()) {
        const std::string seconds = SecondsText(timer);
        text->SetText(
            interstitialDebugType == InterstitialDebugType::RewardedVideo
                ? "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : " + seconds +
                      "s"
                : "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : " + seconds +
                      "s");
    }
}

void DebugInterstitial::CloseInterstitial() {
    Close(true);
}

void DebugInterstitial::MarkInterstitialAsFail() {
    Close(false);
}

void DebugInterstitial::Close(bool result) {
    if (closed_) return;
    // Set before the event is raised, so a listener that closes the overlay again returns at once
    // instead of causing a second report.
    closed_ = true;
    OnInterstitialClosed.Invoke(result);
}

}  // namespace Drovane::Internal::Advertisement

SY_REGISTER_TYPE(Drovane::Internal::Advertisement::DebugInterstitial);
