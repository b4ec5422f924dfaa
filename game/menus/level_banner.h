#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace StorageYard {
class GameController;
}

namespace StorageYard::Menus {

// The level on the screen: the number being played, and a short "LEVEL N COMPLETE!" moment each
// time the level counter moves on (it pops in, holds, and fades out over the next row dropping in).
class LevelBanner : public engine::Component {
public:
    engine::Ref<engine::Text> levelText;          // "LEVEL N"
    engine::Ref<engine::CanvasGroup> completeGroup;  // the moment's plate, hidden between levels
    engine::Ref<engine::Text> completeText;       // "LEVEL N COMPLETE!"
    float popDuration = 0.35f;
    float holdDuration = 1.2f;
    float fadeDuration = 0.35f;

    // The level counter shown; the game controller's when none is given before the first frame.
    void Watch(DrovaneTools::PrefsProperty::Int* level);
    bool CompleteShown() const;

    static void Reflect(engine::TypeBuilder<LevelBanner>& t) {
        t.Field("levelText", &LevelBanner::levelText)
            .Field("completeGroup", &LevelBanner::completeGroup)
            .Field("completeText", &LevelBanner::completeText)
            .Field("popDuration", &LevelBanner::popDuration)
            .Field("holdDuration", &LevelBanner::holdDuration)
            .Field("fadeDuration", &LevelBanner::fadeDuration);
    }

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Level_OnValueUpdated(int previous, int level);
    void ShowLevel(int level);
    void Unwatch();

    DrovaneTools::PrefsProperty::Int* watched_ = nullptr;
    // The controller that owns the watched counter, when it is the controller's: it may go first.
    engine::Ref<GameController> owner_;
    bool owned_ = false;
};

}  // namespace StorageYard::Menus
