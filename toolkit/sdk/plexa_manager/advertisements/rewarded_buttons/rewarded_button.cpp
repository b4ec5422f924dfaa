/*
 * Keeps a button in step with the ad controller: enabling applies the current availability and
 * subscribes to changes, disabling unsubscribes, and a click shows the video and passes its result
 * on to the listeners.
 */
#include "toolkit/sdk/plexa_manager/advertisements/rewarded_buttons/rewarded_button.h"

#include "toolkit/sdk/plexa_manager/advertisement.h"

namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons {

void RewardedButton::OnEnable() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;  // the application is quitting
    // The present state is applied by hand, because the handlers are subscribed only below and
    // would miss an event raised earlier.
    if (ads->IsRewardedVideoAvailable())
        OnRewardedVideoAvailable();
    else
        OnRewardedVideoNotAvailable();
    ads->ProposeRewardedVideo(rewardedPlacement);
    ads->OnRewardedVideoAvailable.Add({this, &RewardedButton::Controller_OnRewardedVideoAvailable});
    ads->OnRewardedVideoNotAvailable.Add({this, &RewardedButton::Controller_OnRewardedVideoNotAvailable});
    subscribedTo_ = ads;
}

void RewardedButton::OnDisable() {
    // The controller subscribed to, not a lookup that could create one while a scene is torn down.
    Advertisement* ads = subscribedTo_.Get();
    subscribedTo_.Reset();
    if (!ads) return;
    ads->OnRewardedVideoAvailable.Remove({this, &RewardedButton::Controller_OnRewardedVideoAvailable});
    ads->OnRewardedVideoNotAvailable.Remove({this, &RewardedButton::Controller_OnRewardedVideoNotAvailable});
}

void RewardedButton::OnClick() {
    OnClickBeforeRewarded.Invoke();
    Advertisement* ads = Advertisement::Instance();
    // Without a video the click ends here: the before event has fired, but no after event follows.
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The result may arrive once this button is gone, so the callback checks a Ref instead of
    // capturing this.
    engine::Ref<RewardedButton> self(this);
    ads->ShowRewardedVideo(rewardedPlacement, [self](bool rewarded) {
        if (RewardedButton* button = self.Get()) button->OnClickAfterRewarded.Invoke(rewarded);
    });
}

}  // namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons

SY_REGISTER_TYPE(DrovaneTools::PlexaManager::Advertisements::RewardedButtons::RewardedButton);
