#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace Drovane::Internal::Advertisement {

class HideButton;

// The full-screen stand-in for an interstitial or a rewarded video ("Debug/DebugInterstitial"),
// shown by the preview backend. It reports once how it was closed.
class DebugInterstitial final : public engine::Component {
public:
    enum class InterstitialDebugType { Interstitial = 0, RewardedVideo = 1 };
    static constexpr int kSortingOrder = 10;

    // true: watched to the end (closed by its button); false: the ad failed.
    engine::Event<bool> OnInterstitialClosed;

    // Sorting order, the button's timer and the text for the kind of ad.
    void Initialize(float timer, InterstitialDebugType interstitialDebugType);
    void CloseInterstitial();
    void MarkInterstitialAsFail();

    HideButton* Button() const { return hideButton_.Get(); }
    engine::Text* Label() const { return text_.Get(); }
    InterstitialDebugType Type() const { return type_; }

    friend void ReflectEnum(engine::EnumBuilder<InterstitialDebugType>& e) {
        e.Value("Interstitial", InterstitialDebugType::Interstitial)
            .Value("RewardedVideo", InterstitialDebugType::RewardedVideo);
    }

private:
    void Close(bool result);

    engine::Ref<HideButton> hideButton_;
    engine::Ref<engine::Text> text_;
    InterstitialDebugType type_ = InterstitialDebugType::Interstitial;
    bool closed_ = false;
};

}  // namespace Drovane::Internal::Advertisement
