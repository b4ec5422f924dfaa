#include "toolkit/sdk/internal/advertisement/hide_button.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace Drovane::Internal::Advertisement {

void HideButton::Reflect(engine::TypeBuilder<HideButton>& t) {
    t.Field("HideTimer", &HideButton::HideTimer).Field("HideImage", &HideButton::HideImage);
}

bool HideButton::Clickable() const {
    return _initialTimer >= HideTimer;
}

void HideButton::OnCreate() {
    _hideButton = GetComponent<engine::Button>();
    if (engine::Button* button = _hideButton.Get()) {
        // Locked from the start: a touch in the overlay's first frame comes before any Update.
        button->interactable = false;
        button->onClick.AddListener({this, &HideButton::Clicked});
    }
    if (engine::Image* ring = HideImage.Get()) ring->fillAmount = 0.0f;
}

void HideButton::OnDestroy() {
    if (engine::Button* button = _hideButton.Get())
        button->onClick.RemoveListener({this, &HideButton::Clicked});
}

void HideButton::Update() {
    const bool clickable = Clickable();
    if (!clickable) _initialTimer += engine::Time::unscaledDeltaTime();
    if (engine::Button* button = _hideButton.Get()) button->interactable = clickable;
    if (engine::Image* ring = HideImage.Get())
        ring->fillAmount = HideTimer > 0.0f ? std::min(_initialTimer / HideTimer, 1.0f) : 1.0f;
}

void HideButton::Clicked() {
    // The button's own flag is set once a frame; the timer itself decides.
    if (!Clickable()) return;
    OnHideButtonClicked.Invoke();
}

}  // namespace Drovane::Internal::Advertisement

SY_REGISTER_TYPE(Drovane::Internal::Advertisement::HideButton);
