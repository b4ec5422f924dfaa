#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/type_name.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "toolkit/sdk/plexa_manager/advertisements/rewarded_buttons/rewarded_button.h"

namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons {

// A rewarded button that swaps its icon by availability. While no video is available it cannot be
// pressed and its icon can turn in steps, like a loading spinner; a radial ring can drain to show
// how long the offer lasts.
class RewardedButtonSwitchSprite : public RewardedButton {
public:
    enum class RotationDirections { Right = 0, Left = 1 };

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;  // the icon
    std::string spriteVideoAvailable;  // sprite names under the asset folder
    std::string spriteVideoNotAvailable;
    bool rotateVideoNotAvailable = false;  // spin the icon while unavailable
    engine::Tween rotateTweener;
    float rotateSpeed = 1.0f;  // seconds per turn
    int rotateStep = 8;        // steps per turn
    RotationDirections rotationDirection = RotationDirections::Right;
    engine::Ref<engine::Image> imageProgression;  // a radial fill
    bool autoProgression = false;
    float autoProgressionDuration = 3.0f;  // seconds
    engine::Tween progressionTween;
    bool showProgression = false;

    void OnRewardedVideoAvailable() override;
    void OnRewardedVideoNotAvailable() override;
    void ShowProgression();
    // The ring empties over `duration` seconds; nothing happens when it is empty.
    void StartProgression(float duration);

    static void Reflect(engine::TypeBuilder<RewardedButtonSwitchSprite>& t) {
        t.Base<RewardedButton>()
            .Field("button", &RewardedButtonSwitchSprite::button)
            .Field("image", &RewardedButtonSwitchSprite::image)
            .Field("spriteVideoAvailable", &RewardedButtonSwitchSprite::spriteVideoAvailable)
            .Field("spriteVideoNotAvailable", &RewardedButtonSwitchSprite::spriteVideoNotAvailable)
            .Field("rotateVideoNotAvailable", &RewardedButtonSwitchSprite::rotateVideoNotAvailable)
            .Field("rotateSpeed", &RewardedButtonSwitchSprite::rotateSpeed)
            .Field("rotateStep", &RewardedButtonSwitchSprite::rotateStep)
            .Field("rotationDirection", &RewardedButtonSwitchSprite::rotationDirection)
            .Field("imageProgression", &RewardedButtonSwitchSprite::imageProgression)
            .Field("autoProgression", &RewardedButtonSwitchSprite::autoProgression)
            .Field("autoProgressionDuration", &RewardedButtonSwitchSprite::autoProgressionDuration)
            .Field("showProgression", &RewardedButtonSwitchSprite::showProgression)
            .Method("ShowProgression", &RewardedButtonSwitchSprite::ShowProgression)
            .Method("StartProgression", &RewardedButtonSwitchSprite::StartProgression);
    }

    friend void ReflectEnum(engine::EnumBuilder<RotationDirections>& e) {
        e.Value("Right", RotationDirections::Right).Value("Left", RotationDirections::Left);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopSpin();
};

}  // namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons

SY_NESTED_TYPE_NAME(
    DrovaneTools::PlexaManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite::
        RotationDirections,
    "DrovaneTools.PlexaManager.Advertisements.RewardedButtons.RewardedButtonSwitchSprite+RotationDirections");
