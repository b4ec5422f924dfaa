#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "toolkit/sdk/plexa_manager/advertisements/button_yes_no_rewarded.h"
#include "toolkit/sdk/plexa_manager/advertisements/rewarded_buttons/rewarded_button_switch_sprite.h"

namespace DrovaneTools::Examples {

// The ads example's own state: what the buttons did and a readout of the ad controller.
class AdsExample : public engine::Component {
public:
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Text> bannerLabel;
    engine::Ref<engine::Text> autoAdsLabel;
    engine::Ref<engine::Text> videoLabel;
    engine::Ref<PlexaManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite> rewarded;
    engine::Ref<engine::SceneObject> offer;  // the yes/no pair's panel
    int coins = 0;

    static constexpr int kReward = 50;
    static constexpr const char* kPlacement = "AdsExample";

    void RequestInterstitial();
    void ToggleBanner();
    void ToggleAutoAds();
    // The rewarded button's icon by hand: the preview backend always has a video.
    void TogglePretendNoVideo();
    void ShowOfferAgain();
    void Rewarded(bool rewarded);
    void Doubled(bool rewarded);
    void DeclinedDouble();

    static void Reflect(engine::TypeBuilder<AdsExample>& t);

protected:
    void Update() override;

private:
    void Say(std::string line) { lastAction_ = std::move(line); }
    std::string lastAction_ = "tap a button; the banner comes after 5 s";
    bool pretendingNoVideo_ = false;
};

}  // namespace DrovaneTools::Examples
