/*
 * Edits a 2D or 3D vector through one number field per component. Loading splits the current value
 * into x, y and z, shows and fills as many fields as the vector has components, and points their
 * edit callbacks at Compile. Compile then gathers the fields into a whole vector again and hands
 * it to Edit.
 */
#include "toolkit/tessel/vector_agent.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "toolkit/tessel/input_field_agent.h"

namespace DrovaneTools::Tessel {
namespace {

// Accepts an int as well as a float; a value of any other type counts as 0.
float AsFloat(const AgentValue& v) {
    if (std::holds_alternative<float>(v)) return std::get<float>(v);
    if (std::holds_alternative<int>(v)) return static_cast<float>(std::get<int>(v));
    return 0.0f;
}

}  // namespace

InputFieldAgent* VectorAgent::Input(int index) const {
    return index >= 0 && static_cast<size_t>(index) < inputs.size() ? inputs[static_cast<size_t>(index)].Get()
                                                                    : nullptr;
}

void VectorAgent::Load() {
    Agent::Load();
    // Hides every field first, so that a reload with a 2D vector does not leave the z field of an
    // earlier 3D one showing.
    for (auto& input : inputs)
        if (input) input->sceneObject()->SetActive(false);
    x = y = z = 0.0f;
    // Stays 0 when the value is no vector, and then no field is shown.
    count = 0;
    const AgentValue v = Value();
    if (std::holds_alternative<engine::Vector2>(v)) {
        count = 2;
        x = std::get<engine::Vector2>(v).x;
        y = std::get<engine::Vector2>(v).y;
    } else if (std::holds_alternative<engine::Vector3>(v)) {
        count = 3;
        x = std::get<engine::Vector3>(v).x;
        y = std::get<engine::Vector3>(v).y;
        z = std::get<engine::Vector3>(v).z;
    }
    const float components[3] = {x, y, z};
    static const char* const kNames[3] = {"x", "y", "z"};
    for (int i = 0; i < count; ++i) {
        InputFieldAgent* input = Input(i);
        if (!input) continue;
        input->sceneObject()->SetActive(true);
        input->value = components[i];
        input->linked = true;
        input->field = kNames[i];
        // Set without notifying, so that filling in the text does not count as an edit by the
        // user.
        if (input->input) input->input->SetTextWithoutNotify(AgentValues::ToText(input->value));
        input->onEdit = [this] { Compile(); };
        input->Load();
    }
}

void VectorAgent::Compile() {
    // A missing field leaves its component as loaded. With (1, 2) loaded and y edited to 5, x is
    // read back as 1 and Edit gets (1, 5).
    if (InputFieldAgent* in = Input(0)) x = AsFloat(in->value);
    if (InputFieldAgent* in = Input(1)) y = AsFloat(in->value);
    // The z field is hidden for a 2D vector, and whatever it still holds must not be read.
    if (InputFieldAgent* in = Input(2); in && in->sceneObject()->activeSelf()) z = AsFloat(in->value);
    if (count == 3)
        Edit(engine::Vector3(x, y, z));
    else
        Edit(engine::Vector2(x, y));
}

void VectorAgent::Reflect(engine::TypeBuilder<VectorAgent>& t) {
    t.Base<Agent>().Field("inputs", &VectorAgent::inputs);
}

SY_REGISTER_TYPE(VectorAgent);

}  // namespace DrovaneTools::Tessel
