/*
 * Shows a marked method as a button with one control per parameter, where the type has one. Load
 * builds the controls from the panel's templates and starts `parametorObjects` at default values.
 * Each control copies its value into its slot there after an edit, and Execute turns the slots
 * into a JSON array and invokes the method on the target.
 */
#include "toolkit/tessel/method_agent.h"

#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"

#include "engine/core/log.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

namespace DrovaneTools::Tessel {

// `manager` must be set before this call, because Gui() reaches the panel through it. Without a
// panel no controls are made, but the arguments still get their defaults and the method can be
// executed.
void MethodAgent::Load(const engine::MethodInfo& marked, engine::Component& component,
                       const Tessel::Command& command) {
    parametorObjects.clear();
    // Controls from an earlier Load are destroyed, or they would stay beside the new ones.
    for (auto& control : parameterControls)
        if (control) world().Destroy(control->sceneObject());
    parameterControls.clear();
    method = &marked;
    target = &component;
    field = marked.name;
    description = command.description;

    TesselGUI* gui = Gui();
    for (size_t i = 0; i < marked.parameters.size(); ++i) {
        const engine::ValueType& type = *marked.parameters[i];
        // Reflection keeps no default arguments: every parameter starts at its type's zero.
        parametorObjects.push_back(AgentValues::Default(type));
        const engine::ObjectTemplate* control = nullptr;
        if (gui) switch (type.kind()) {
                case engine::FieldKind::Bool:
                    control = gui->toggleAgent.Get();
                    break;
                case engine::FieldKind::Float:
                case engine::FieldKind::Int:
                case engine::FieldKind::String:
                    control = gui->fieldAgent.Get();
                    break;
                case engine::FieldKind::Enum:
                    control = gui->dropAgent.Get();
                    break;
                case engine::FieldKind::Vector2:
                case engine::FieldKind::Vector3:
                    control = gui->vectorAgent.Get();
                    break;
                default:
                    break;
            }
        // The argument was pushed before this check, so slot i belongs to parameter i even when it
        // gets no control. For an int, an unsupported type and a bool there are three slots but
        // two controls; the middle slot is empty and is passed as null.
        if (!control) continue;
        engine::SceneObject* object = control->Instantiate(transform());
        Agent* agent = object ? object->GetComponent<Agent>() : nullptr;
        // An instance without an Agent cannot be wired to a slot, so it is removed again.
        if (!agent) {
            if (object) world().Destroy(object);
            continue;
        }
        object->SetActive(true);
        // All of this goes in before agent->Load(), which reads the value to choose the way text
        // is parsed or the option that is selected.
        agent->manager = manager;
        agent->linked = true;
        // The name list may be shorter than the parameter list; the type's name then serves as the
        // label.
        agent->field = i < marked.parameterNames.size() ? marked.parameterNames[i] : type.name();
        agent->value = parametorObjects.back();
        // The callback is stored in the control it points to, so it does not outlive `agent`. The
        // index check covers a list that has been cleared meanwhile.
        agent->onEdit = [this, i, agent] {
            if (i < parametorObjects.size()) parametorObjects[i] = agent->value;
        };
        agent->Load();
        parameterControls.emplace_back(agent);
    }

    Agent::Load();
    if (executeButton) {
        // The controls were added under this transform after the button, so the button is moved
        // back to the end.
        executeButton->transform()->SetAsLastSibling();
        executeButton->onClick.RemoveAllListeners();
        executeButton->onClick.AddListener({this, [this] { Execute(); }});
    }
}

// The target is looked up at each call because it may have been destroyed since Load. A missing
// target, method or reflected type returns false silently; only a failed invoke is logged.
bool MethodAgent::Execute() {
    engine::Component* component = target.Get();
    if (!component || !method) return false;
    const engine::TypeInfo* type = engine::TypeRegistry::FindFor(*component);
    // Invoke takes an untyped pointer, so the component is first cast to its registered type.
    void* instance = type ? type->Cast(*component) : nullptr;
    if (!instance) return false;
    engine::Json args = engine::Json::array();
    for (const AgentValue& v : parametorObjects)
        args.push_back(AgentValues::ToJson(v));
    std::string error;
    if (!method->invoke(instance, args, nullptr, error)) {
        engine::Log::Error("[Tessel] " + method->name + ": " + error, component);
        return false;
    }
    return true;
}

void MethodAgent::Tick() {
    // Replaces the base tick: a method agent stays until its block goes.
    const TesselGUI* gui = Gui();
    // With no settings the scale is 1 and the font sizes are left as authored. A header size of 21
    // at scale 0.75 gives 15.75.
    const Settings* settings = gui ? gui->settings.Get() : nullptr;
    const float size = settings ? settings->size : 1.0f;
    if (noon) {
        noon->text = method ? method->name : field;
        if (settings) noon->fontSize = settings->headerFontSize * size;
    }
    if (descriptionText) {
        descriptionText->text = description;
        descriptionText->color = engine::Color(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1.0f);
        if (settings) descriptionText->fontSize = settings->parapgraphFontSize * size;
        // An empty description hides its line.
        descriptionText->sceneObject()->SetActive(!description.empty());
    }
}

void MethodAgent::Reflect(engine::TypeBuilder<MethodAgent>& t) {
    t.Base<Agent>()
        .Field("executeButton", &MethodAgent::executeButton)
        .Field("descriptionText", &MethodAgent::descriptionText);
}

SY_REGISTER_TYPE(MethodAgent);

}  // namespace DrovaneTools::Tessel
