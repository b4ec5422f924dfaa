/*
 * Passes button taps on as two static events, and grows or shrinks the target button when its
 * owner asks. ShowTarget and HideTarget share targetDisplayed: each returns early when the state
 * already fits, otherwise flips it and hands the scaling to ScaleButton. OnCreate looks up the
 * button's rectangle before its first HideTarget, because scaling and positioning do nothing
 * without it.
 */
#include "game/minigame/menu_estimation_minigame.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_transform.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace StorageYard::Menus {

void MenuEstimationMinigame::Reflect(engine::TypeBuilder<MenuEstimationMinigame>& t) {
    t.Base<DrovaneTools::Menus::Menu>()
        .Field("targetButton", &MenuEstimationMinigame::targetButton)
        .Field("showDuration", &MenuEstimationMinigame::showDuration)
        .Field("hideDuration", &MenuEstimationMinigame::hideDuration)
        .Field("nextButton", &MenuEstimationMinigame::nextButton)
        .Field("closeButton", &MenuEstimationMinigame::closeButton);
}

MenuEstimationMinigame* MenuEstimationMinigame::Instance() {
    using DrovaneTools::Menus::MenuManager;
    if (m_instance) return m_instance.Get();
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return nullptr;
    m_instance = manager->CreateManagedMenu<MenuEstimationMinigame>();
    return m_instance.Get();
}

void MenuEstimationMinigame::OnCreate() {
    // Recorded here too, so a menu that did not come from Instance() is found by it and no second
    // one is created.
    m_instance = this;
    // Both buttons count as a tap on the target.
    if (targetButton) targetButton->onClick.AddListener({this, &MenuEstimationMinigame::TargetClicked});
    if (nextButton) nextButton->onClick.AddListener({this, &MenuEstimationMinigame::TargetClicked});
    if (closeButton) closeButton->onClick.AddListener({this, &MenuEstimationMinigame::CloseClicked});
    if (targetButton) targetButtonRT = targetButton->GetComponent<engine::RectTransform>();
    // Starts hidden, target and second button alike.
    targetDisplayed = true;
    // HideTarget returns early while the flag is false, its initial value, hence the true just
    // before. Duration 0 sets the scale to 0 at once, so no shrinking is seen.
    HideTarget(0.0f);
}

void MenuEstimationMinigame::OnDestroy() {
    // A menu clears the record only if it is the one recorded; otherwise destroying an older menu
    // would make Instance() lose a newer one.
    if (m_instance.Get() == this) m_instance.Reset();
    Menu::OnDestroy();
}

void MenuEstimationMinigame::UpdateTargetButtonPosition(engine::Vector3 screenPoint) {
    if (!targetButtonRT) return;
    // Only the screen position: the rectangle's depth means nothing on an overlay canvas.
    const float z = targetButtonRT->transform()->position().z;
    targetButtonRT->transform()->SetPosition({screenPoint.x, screenPoint.y, z});
}

void MenuEstimationMinigame::ShowTarget(std::optional<float> duration) {
    if (targetDisplayed) return;
    // Flipped when the growth starts, not when it ends, so repeated calls in the meantime do not
    // restart the tween.
    targetDisplayed = true;
    ScaleButton(1.0f, duration.value_or(showDuration), engine::Ease::OutBack);
    if (nextButton) nextButton->sceneObject()->SetActive(true);
}

void MenuEstimationMinigame::HideTarget(std::optional<float> duration) {
    if (!targetDisplayed) return;
    targetDisplayed = false;
    // An explicit 0 counts as a duration and hides at once; hideDuration applies only when none is
    // given.
    ScaleButton(0.0f, duration.value_or(hideDuration), engine::Ease::OutSine);
    if (nextButton) nextButton->sceneObject()->SetActive(false);
}

void MenuEstimationMinigame::ScaleButton(float endValue, float duration, engine::Ease ease) {
    // Stopped before the instant path as well: a growth still running would otherwise overwrite
    // the scale set below on its next step.
    buttonScaleTween.Kill();
    if (!targetButtonRT) return;
    engine::Transform* button = targetButtonRT->transform();
    // A tween's first step waits for the next frame; no duration means at once.
    if (duration <= 0.0f) {
        button->SetLocalScale(engine::Vector3::one * endValue);
        return;
    }
    buttonScaleTween = engine::DOScale(button, endValue, duration);
    buttonScaleTween.SetEase(ease);
}

void MenuEstimationMinigame::TargetClicked() {
    OnTargetClicked.Invoke();
}

void MenuEstimationMinigame::CloseClicked() {
    OnCloseClicked.Invoke();
}

}  // namespace StorageYard::Menus

SY_REGISTER_TYPE(StorageYard::Menus::MenuEstimationMinigame);
