#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/scene/component.h"
#include "toolkit/sdk/plexa_manager/advertisements/click_after_rewarded_event.h"

namespace DrovaneTools::PlexaManager {
class Advertisement;
}

namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons {

// The base of a button offering a reward for watching a rewarded video. While enabled it follows
// the advertisement controller's availability; every enable reports a new offer.
class RewardedButton : public engine::Component {
public:
    std::string rewardedPlacement = "Undefined";
    engine::SceneEvent OnClickBeforeRewarded;
    ClickAfterRewardedEvent OnClickAfterRewarded;  // true when the reward was earned

    // Bound to the button.
    virtual void OnClick();
    virtual void OnRewardedVideoAvailable() = 0;
    virtual void OnRewardedVideoNotAvailable() = 0;

    static void Reflect(engine::TypeBuilder<RewardedButton>& t) {
        t.Field("rewardedPlacement", &RewardedButton::rewardedPlacement)
            .Field("OnClickBeforeRewarded", &RewardedButton::OnClickBeforeRewarded)
            .Field("OnClickAfterRewarded", &RewardedButton::OnClickAfterRewarded)
            .Method("OnClick", &RewardedButton::OnClick)
            .Method("DebugOnRewardedVideoAvailable", &RewardedButton::DebugOnRewardedVideoAvailable)
            .Method("DebugOnRewardedVideoNotAvailable", &RewardedButton::DebugOnRewardedVideoNotAvailable);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Non-virtual entries for the controller's events: a delegate to one of these is removed exactly.
    void Controller_OnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
    void Controller_OnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }
    // For trying a button's looks without an ad backend (the inspector, the example scene).
    void DebugOnRewardedVideoAvailable() { OnRewardedVideoAvailable(); }
    void DebugOnRewardedVideoNotAvailable() { OnRewardedVideoNotAvailable(); }

    engine::Ref<Advertisement> subscribedTo_;
};

}  // namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons
