/*
 * Draws the two states of a rewarded button: the availability handlers swap the icon, set whether
 * it can be pressed, and stop or start a looping spin. The base class calls one of them from its
 * own OnEnable, so the icon is handled before the progression ring is. The ring runs on its own
 * tween, which changes only the fill and never the availability.
 */
#include "toolkit/sdk/plexa_manager/advertisements/rewarded_buttons/rewarded_button_switch_sprite.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_ui.h"

namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons {

void RewardedButtonSwitchSprite::OnEnable() {
    RewardedButton::OnEnable();
    if (!showProgression && imageProgression) imageProgression->SetEnabled(false);
    if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
    RewardedButton::OnDisable();
    // The next enable therefore hides the ring, unless autoProgression or a ShowProgression call
    // brings it back.
    showProgression = false;
    progressionTween.Kill();
}

void RewardedButtonSwitchSprite::StopSpin() {
    rotateTweener.Kill();
    if (image) image->transform()->SetLocalRotation(engine::Quaternion::identity);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
    if (image) image->SetSprite(spriteVideoAvailable);
    if (button) button->interactable = true;
    StopSpin();
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
    if (image) image->SetSprite(spriteVideoNotAvailable);
    if (button) button->interactable = false;
    // One spinner at a time: each enable, and each availability change, reaches this again.
    rotateTweener.Kill();
    if (!rotateVideoNotAvailable || !image || rotateStep <= 0) return;
    const float turn = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
    // With 8 steps each is 45 degrees, so an angle of 100 is floored to 2 steps and drawn as 90;
    // turning the other way, -100 is drawn as -135. The check above keeps a step count of zero out
    // of this division.
    const float step = 360.0f / static_cast<float>(rotateStep);
    engine::Ref<engine::Image> icon = image;
    rotateTweener =
        engine::TweenValues::Float(0.0f, turn, rotateSpeed,
                                   [icon, step](float angle) {
                                       if (engine::Image* target = icon.Get())
                                           target->transform()->SetLocalRotation(engine::Quaternion::Euler(
                                               0.0f, 0.0f, std::floor(angle / step) * step));
                                   })
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetLink(image.Get());
}

void RewardedButtonSwitchSprite::ShowProgression() {
    showProgression = true;
    if (imageProgression) imageProgression->SetEnabled(true);
}

void RewardedButtonSwitchSprite::StartProgression(float duration) {
    ShowProgression();
    engine::Image* ring = imageProgression.Get();
    if (!ring) return;
    progressionTween.Kill();
    // Refilled first, so a restart midway drains from full again.
    ring->fillAmount = 1.0f;
    progressionTween = engine::DOFillAmount(ring, 0.0f, duration).SetEase(engine::Ease::Linear);
}

}  // namespace DrovaneTools::PlexaManager::Advertisements::RewardedButtons

SY_REGISTER_TYPE(DrovaneTools::PlexaManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite);
