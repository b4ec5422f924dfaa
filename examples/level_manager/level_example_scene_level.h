#pragma once

#include "toolkit/core/design_patterns/event_bus.h"
#include "toolkit/level_manager/scene_level.h"

namespace DrovaneTools::Examples {

// The example's scene levels; each kind raises its own event when one of them ends.
class LevelExampleSceneLevel : public Levels::SceneLevel {
public:
    class OnFinish : public EventBus::EventBusAction<> {};

    void Finish() { EventBus::Get<OnFinish>().Invoke(); }

    static void Reflect(engine::TypeBuilder<LevelExampleSceneLevel>& t) { t.Base<Levels::SceneLevel>(); }
};

}  // namespace DrovaneTools::Examples
