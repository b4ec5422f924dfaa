/*
 * Shows a bool on a switch and passes each press on to Edit. Loading runs the base agent first,
 * then sets the switch from the current value and installs its press handler.
 */
#include "toolkit/tessel/toggle_agent.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include "toolkit/tessel/nice_toggle.h"

namespace DrovaneTools::Tessel {

void ToggleAgent::Load() {
    Agent::Load();
    if (!niceToggle) return;
    // A parameter control holds its argument; a field agent without its target starts off.
    const AgentValue current = Valid() || linked ? Value() : AgentValue{};
    // Anything but a bool shows as off; the type check comes first because std::get would throw on
    // another type.
    niceToggle->Initialize(std::holds_alternative<bool>(current) && std::get<bool>(current));
    // The handler keeps a bare pointer to this agent, so it must not be called once the agent is
    // gone.
    niceToggle->pressed = [this](bool on) { Edit(on); };
}

void ToggleAgent::Reflect(engine::TypeBuilder<ToggleAgent>& t) {
    t.Base<Agent>().Field("back", &ToggleAgent::back).Field("niceToggle", &ToggleAgent::niceToggle);
}

SY_REGISTER_TYPE(ToggleAgent);

}  // namespace DrovaneTools::Tessel
