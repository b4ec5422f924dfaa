/*
 * Hides the No button on enable and starts a routine that waits, makes the button clickable and
 * fades it in; the routine and tween handles are kept so that a disable or a new enable can cancel
 * whichever stage is running.
 */
#include "toolkit/sdk/plexa_manager/advertisements/button_yes_no_rewarded.h"

#include "engine/core/log.h"
#include "engine/tween/tween_ui.h"

namespace DrovaneTools::PlexaManager::Advertisements {

namespace {
void SetGroupState(engine::CanvasGroup& group, bool value) {
    group.interactable = value;
    group.blocksRaycasts = value;
}
}  // namespace

void ButtonYesNoRewarded::OnEnable() {
    engine::CanvasGroup* group = noButtonCanvasGroup.Get();
    if (!group) {
        engine::Log::Error("ButtonYesNoRewarded: noButtonCanvasGroup is not set", this);
        return;
    }
    StopReveal();
    group->alpha = 0.0f;
    SetGroupState(*group, false);
    reveal_ = StartRoutine(RevealNoButton());
}

void ButtonYesNoRewarded::OnDisable() {
    // Shown again later, the pair starts over from a hidden No button.
    StopReveal();
}

void ButtonYesNoRewarded::StopReveal() {
    reveal_.Stop();
    fade_.Kill();
}

engine::Routine ButtonYesNoRewarded::RevealNoButton() {
    co_await engine::Wait::SecondsRealtime(noButtonDelay);
    // Looked up again after the wait, since the group may have gone in the meantime.
    engine::CanvasGroup* group = noButtonCanvasGroup.Get();
    if (!group) co_return;
    // Clicks count from the start of the 0.25 second fade, not from its end.
    SetGroupState(*group, true);
    fade_ = engine::DOFade(group, 1.0f, kNoButtonFadeDuration).SetUpdate(true);
}

}  // namespace DrovaneTools::PlexaManager::Advertisements

SY_REGISTER_TYPE(DrovaneTools::PlexaManager::Advertisements::ButtonYesNoRewarded);
