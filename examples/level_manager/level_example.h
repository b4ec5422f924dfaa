#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/level_manager/level_manager.h"

namespace DrovaneTools::Examples {

// The example's sequencer: plays the sequence's levels one after the other through the level
// manager, shows the level number and a progress bar while a level loads. The end of a level comes
// through its kind's event, as a game's levels would report it.
class LevelExample : public engine::Component {
public:
    engine::Ref<Levels::LevelManager> manager;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> statusLabel;
    engine::Ref<engine::SceneObject> progressBar;
    engine::Ref<engine::RectTransform> progressFill;
    float progressWidth = 0.0f;

    // Ends the active level (its event loads the next one); ignored while a level loads.
    void Next();
    void Previous();
    // The level number playing or loading: -1 is the hub.
    int index() const { return index_; }
    bool loading() const { return loading_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Start() override;

private:
    void LevelFinished();
    void LoadAt(int index);
    void ShowProgress(float progress);

    int index_ = -1;
    bool loading_ = false;
};

}  // namespace DrovaneTools::Examples
