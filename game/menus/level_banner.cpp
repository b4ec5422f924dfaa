/*
 * Keeps the level number on screen in step with an integer counter and plays a completion moment
 * when that counter rises. Watch subscribes and writes the current value at once; later changes
 * arrive through Level_OnValueUpdated. Start falls back to the game controller's counter unless
 * one was given earlier.
 */
#include "game/menus/level_banner.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_ui.h"
#include "game/flow/game_controller.h"

namespace StorageYard::Menus {

void LevelBanner::OnCreate() {
    if (completeGroup) {
        completeGroup->alpha = 0.0f;
        completeGroup->sceneObject()->SetActive(false);
    }
}

void LevelBanner::Start() {
    if (watched_) return;
    if (GameController* game = GameController::Instance()) {
        Watch(&game->level);
        // Set after Watch, which clears owned_ for counters handed in from elsewhere.
        owner_ = game;
        owned_ = true;
    }
}

void LevelBanner::Watch(DrovaneTools::PrefsProperty::Int* level) {
    Unwatch();
    owned_ = false;
    watched_ = level;
    if (!level) return;
    level->OnValueUpdated2.Add({this, &LevelBanner::Level_OnValueUpdated});
    ShowLevel(level->Value());
}

void LevelBanner::Unwatch() {
    if (watched_) watched_->OnValueUpdated2.Remove({this, &LevelBanner::Level_OnValueUpdated});
    watched_ = nullptr;
}

void LevelBanner::OnDestroy() {
    // A controller's counter goes with the controller, which may be destroyed first.
    if (!owned_ || owner_) Unwatch();
    watched_ = nullptr;
}

void LevelBanner::ShowLevel(int level) {
    if (levelText) levelText->SetText("LEVEL " + std::to_string(level));
}

bool LevelBanner::CompleteShown() const {
    return completeGroup && completeGroup->sceneObject()->activeSelf() && completeGroup->alpha > 0.0f;
}

void LevelBanner::Level_OnValueUpdated(int previous, int level) {
    ShowLevel(level);
    // Going from 3 to 4 announces level 3 as complete; a drop or reset only rewrites the number.
    if (level <= previous || !completeGroup) return;
    if (completeText) completeText->SetText("LEVEL " + std::to_string(previous) + " COMPLETE!");
    engine::SceneObject* plate = completeGroup->sceneObject();
    engine::Transform* t = plate->transform();
    // A second gain during the moment must stop the running fade, or it would dim the plate and
    // switch it off again.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(completeGroup.Get());
    plate->SetActive(true);
    completeGroup->alpha = 1.0f;
    t->SetLocalScale(engine::Vector3::zero);
    engine::DOScale(t, 1.0f, popDuration).SetEase(engine::Ease::OutBack);
    // With the default durations the fade starts at 0.35 + 1.2 = 1.55 seconds and ends at 1.9.
    engine::DOFade(completeGroup.Get(), 0.0f, fadeDuration)
        .SetDelay(popDuration + holdDuration)
        .OnComplete([group = completeGroup] {
            if (group) group->sceneObject()->SetActive(false);
        });
}

}  // namespace StorageYard::Menus

SY_REGISTER_TYPE(StorageYard::Menus::LevelBanner);
