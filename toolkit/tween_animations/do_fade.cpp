/*
 * Fades a CanvasGroup between two alpha values, as a tween or at once, and switches its input
 * handling separately. Group() finds and caches the component for the other methods, which do
 * nothing to the alpha or flags if there is none.
 */
#include "toolkit/tween_animations/do_fade.h"

#include "engine/core/log.h"
#include "engine/tween/tween_ui.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOFade);

engine::CanvasGroup* DOFade::Group() {
    if (!group_) {
        group_ = GetComponent<engine::CanvasGroup>();
        if (!group_) engine::Log::Error("DOFade needs a CanvasGroup on the same object", this);
    }
    return group_.Get();
}

engine::Tween DOFade::CreateTween(bool forward) {
    engine::CanvasGroup* group = Group();
    return group ? engine::DOFade(group, forward ? endAlpha : startAlpha, duration) : engine::Tween{};
}

void DOFade::SetToStartValue(bool forward) {
    if (engine::CanvasGroup* group = Group()) group->alpha = forward ? startAlpha : endAlpha;
}

engine::Tween DOFade::Display(bool value, bool withFade) {
    if (withFade) return CreateTween(value);
    // True picks endAlpha, the reverse of SetToStartValue(true), which picks startAlpha.
    if (engine::CanvasGroup* group = Group()) group->alpha = value ? endAlpha : startAlpha;
    return {};
}

void DOFade::UpdateGroupState(bool value) {
    if (engine::CanvasGroup* group = Group()) {
        // Alpha is not touched here, and fading does not touch these flags.
        group->interactable = value;
        group->blocksRaycasts = value;
    }
}

}  // namespace DrovaneTools::TweenAnimations
