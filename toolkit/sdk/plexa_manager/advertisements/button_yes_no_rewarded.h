#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/sdk/plexa_manager/advertisements/click_after_rewarded_event.h"

namespace DrovaneTools::PlexaManager::Advertisements {

// A yes/no pair for a rewarded offer. The No button appears only after a delay of real time, so a
// player cannot dismiss the offer by reflex, even while the game is paused.
class ButtonYesNoRewarded : public engine::Component {
public:
    static constexpr float kNoButtonFadeDuration = 0.25f;

    engine::Ref<engine::CanvasGroup> noButtonCanvasGroup;
    float noButtonDelay = 1.0f;  // seconds, unscaled
    engine::SceneEvent OnNo;
    engine::SceneEvent OnYesBeforeRewarded;
    ClickAfterRewardedEvent OnYesAfterRewarded;

    void OnClickNo() { OnNo.Invoke(); }
    void OnClickYesBeforeRewarded() { OnYesBeforeRewarded.Invoke(); }
    // Meant to receive a rewarded button's result.
    void OnClickYesAfterRewarded(bool value) { OnYesAfterRewarded.Invoke(value); }

    static void Reflect(engine::TypeBuilder<ButtonYesNoRewarded>& t) {
        t.Field("noButtonCanvasGroup", &ButtonYesNoRewarded::noButtonCanvasGroup)
            .Field("noButtonDelay", &ButtonYesNoRewarded::noButtonDelay)
            .Field("OnNo", &ButtonYesNoRewarded::OnNo)
            .Field("OnYesBeforeRewarded", &ButtonYesNoRewarded::OnYesBeforeRewarded)
            .Field("OnYesAfterRewarded", &ButtonYesNoRewarded::OnYesAfterRewarded)
            .Method("OnClickNo", &ButtonYesNoRewarded::OnClickNo)
            .Method("OnClickYesBeforeRewarded", &ButtonYesNoRewarded::OnClickYesBeforeRewarded)
            .Method("OnClickYesAfterRewarded", &ButtonYesNoRewarded::OnClickYesAfterRewarded);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RevealNoButton();
    void StopReveal();

    engine::RoutineHandle reveal_;
    engine::Tween fade_;
};

}  // namespace DrovaneTools::PlexaManager::Advertisements
