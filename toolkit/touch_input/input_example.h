#pragma once

#include <map>

#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "toolkit/touch_input/base_touch_input.h"

namespace DrovaneTools::TouchInput {

// Shows what the touch manager reports: one panel per finger (id, over-UI flag, drag length and
// hold time in its first four texts), a marker flashed at each tap, and a log line per swipe.
class InputExample : public BaseTouchInput {
public:
    engine::Ref<engine::ObjectTemplate> panelTemplate;
    engine::Ref<engine::Transform> panelContainer;
    engine::Ref<engine::SceneObject> tapMarker;
    float tapMarkerDuration = 0.1f;

    void OnDown(const FingerTouch& finger) override;
    void OnUp(const FingerTouch& finger) override;
    void OnTap(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnSwipe(const SwipeInfo& swipe) override;

    // The panel shown for a finger, if any.
    engine::SceneObject* PanelOf(int fingerId) const;

    static void Reflect(engine::TypeBuilder<InputExample>& t) {
        t.Field("panelTemplate", &InputExample::panelTemplate)
            .Field("panelContainer", &InputExample::panelContainer)
            .Field("tapMarker", &InputExample::tapMarker)
            .Field("tapMarkerDuration", &InputExample::tapMarkerDuration);
    }

private:
    void Write(const FingerTouch& finger);
    engine::Routine FlashTapMarker();

    std::map<int, engine::Ref<engine::SceneObject>> panels_;
    engine::RoutineHandle tapRoutine_;
};

}  // namespace DrovaneTools::TouchInput
