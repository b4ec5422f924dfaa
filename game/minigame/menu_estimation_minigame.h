#pragma once

#include <optional>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/world_local.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/menu_manager/menu.h"

namespace StorageYard::Menus {

// The estimation minigame's screen: a target button kept over the item's signature while the
// signature faces the camera, a second button shown exactly while the target is, and a close
// button that leaves the minigame.
class MenuEstimationMinigame : public DrovaneTools::Menus::Menu {
public:
    engine::Ref<engine::Button> targetButton;
    float showDuration = 0.5f;   // seconds the target takes to appear
    float hideDuration = 0.25f;  // seconds it takes to disappear
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> closeButton;

    // Tapping the target or the second button.
    static inline engine::WorldLocal<engine::Event<>> OnTargetClicked;
    // Tapping the close button: the minigame's controller leaves the minigame.
    static inline engine::WorldLocal<engine::Event<>> OnCloseClicked;

    // The live instance; created through the menu manager as a managed menu when there is none and
    // a manager exists, else null.
    static MenuEstimationMinigame* Instance();

    // Screen pixels, origin bottom-left.
    void UpdateTargetButtonPosition(engine::Vector3 screenPoint);
    // Both only act when the target's state changes, so they may be called every frame. Without a
    // duration they take showDuration and hideDuration.
    void ShowTarget(std::optional<float> duration = std::nullopt);
    void HideTarget(std::optional<float> duration = std::nullopt);

    bool TargetDisplayed() const { return targetDisplayed; }

    static void Reflect(engine::TypeBuilder<MenuEstimationMinigame>& t);

protected:
    void OnShowStart() override {}
    void OnShowEnd() override {}
    void OnHideStart() override {}
    void OnHideEnd() override {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ScaleButton(float endValue, float duration, engine::Ease ease);
    void TargetClicked();
    void CloseClicked();

    engine::Ref<engine::RectTransform> targetButtonRT;
    bool targetDisplayed = false;  // shown or growing
    engine::Tween buttonScaleTween;

    static inline engine::WorldLocal<engine::Ref<MenuEstimationMinigame>> m_instance;
};

}  // namespace StorageYard::Menus
