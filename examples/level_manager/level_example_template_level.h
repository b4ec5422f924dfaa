#pragma once

#include "toolkit/core/design_patterns/event_bus.h"
#include "toolkit/level_manager/template_level.h"

namespace DrovaneTools::Examples {

// The example's template levels; each kind raises its own event when one of them ends.
class LevelExampleTemplateLevel : public Levels::TemplateLevel {
public:
    class OnFinish : public EventBus::EventBusAction<> {};

    void Finish() { EventBus::Get<OnFinish>().Invoke(); }

    static void Reflect(engine::TypeBuilder<LevelExampleTemplateLevel>& t) { t.Base<Levels::TemplateLevel>(); }
};

}  // namespace DrovaneTools::Examples
