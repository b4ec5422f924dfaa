/*
 * Edits an enumeration through a dropdown. Load finds the enumeration type, fills the dropdown
 * with its names and keeps the matching numbers in `values`, then selects the current one. A pick
 * travels back as an index, which `values` turns into the number passed to Edit.
 */
#include "toolkit/tessel/drop_agent.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include <string>

#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"

namespace DrovaneTools::Tessel {

void DropAgent::Load() {
    Agent::Load();
    if (!dropdown) return;
    dropdown->ClearOptions();
    // Cleared together with the options, since an option's index is also its index in `values`.
    values.clear();
    // A field agent takes its field's type; a parameter control the type of the argument it holds.
    const AgentValue current = Value();
    if (const engine::FieldInfo* f = Field(); f && f->type->kind() == engine::FieldKind::Enum)
        type = f->type;
    else if (std::holds_alternative<EnumValue>(current))
        type = std::get<EnumValue>(current).type;
    // Names and numbers are pushed in pairs: A = 0 and B = 5 give `values` {0, 5}, so picking
    // index 1 edits 5. A type without an enumeration table leaves both lists empty.
    std::vector<std::string> names;
    if (type && type->enumValues())
        for (const auto& [name, number] : *type->enumValues()) {
            names.push_back(name);
            values.push_back(number);
        }
    dropdown->AddOptions(names);
    // Show the value it has now rather than the first option.
    if (std::holds_alternative<EnumValue>(current))
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == std::get<EnumValue>(current).value)
                dropdown->SetValueWithoutNotify(static_cast<int>(i));
    // The selection above is made without notifying, so loading is not taken for an edit.
    dropdown->onValueChanged.RemoveAllListeners();
    dropdown->onValueChanged.AddListener({this, [this](int index) {
                                              if (index >= 0 && static_cast<size_t>(index) < values.size())
                                                  Edit(EnumValue{values[static_cast<size_t>(index)], type});
                                          }});
    // The list is given 100 units of height per option, so three options make it 300 high.
    if (content)
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                           100.0f * static_cast<float>(values.size()));
}

void DropAgent::Reflect(engine::TypeBuilder<DropAgent>& t) {
    t.Base<Agent>().Field("dropdown", &DropAgent::dropdown).Field("content", &DropAgent::content);
}

SY_REGISTER_TYPE(DropAgent);

}  // namespace DrovaneTools::Tessel
