/*
 * Builds the inspector panel out of object templates and keeps it in step with the world. Refresh
 * throws away the old blocks, rescans the live components and makes a block per record, filled
 * with method buttons first and then the field controls that Agent picks from value type and
 * marker. A log listener, active while the component is enabled, feeds the second page through
 * AddLogLine. Focus lifts one control out of its block and hides the panel; UnFocus uses the saved
 * parent, index and width to put it back, so the two must come in pairs.
 */
#include "toolkit/tessel/tessel_gui.h"

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/nice_toggle.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/data/object_template.h"
#include "engine/platform/screen.h"
#include "engine/render/font.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/counter_agent.h"
#include "toolkit/tessel/log_line.h"
#include "toolkit/tessel/method_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/slider_agent.h"

namespace DrovaneTools::Tessel {
namespace {

// Float ranges whose squared length falls below this count as not given. Command(0.0f, 20.0f)
// yields 400 and passes; an unset range yields 0 and does not.
constexpr float kMinRangeSquared = 9.9999994e-11f;

// Switches the whole scene object, not just the component, and lets an unassigned reference pass
// without effect.
void SetActive(engine::Component* c, bool active) {
    if (c) c->sceneObject()->SetActive(active);
}

}  // namespace

// Blocks are built here but `shown` stays as it was; only Show, Hide and UnFocus change it.
void TesselGUI::Start() {
    sceneObject()->KeepAcrossSceneLoads();
    OpenAgents();
    Refresh();
}

// The listener captures `this`, so it must not outlive the enabled state; OnDisable takes it away
// again.
void TesselGUI::OnEnable() {
    logListener_ = engine::Log::AddListener([this](const engine::LogEntry& entry) {
        // Building a line may itself log; that message is not shown, or it would never end.
        if (logging_) return;
        logging_ = true;
        Log(entry.message, "", entry.type);
        logging_ = false;
    });
}

void TesselGUI::OnDisable() {
    // Zero stands for "not listening", which makes a second call harmless.
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
}

// A full rebuild, not an update in place: every control made earlier is destroyed, the watched one
// included, so pointers to agents or blocks must not be kept across this call.
void TesselGUI::Refresh() {
    Clear();
    if (self) {
        self->Stretch();
        self->transform()->SetAsLastSibling();
    }

    // The list is taken before the new blocks exist, so the components of the controls made below
    // are not part of this scan.
    std::vector<engine::Component*> components = world().FindObjectsOfType<engine::Component>();
    Tessel::Scan(components);

    // Copied, so the loop keeps its own records even if a scan during instantiation rebuilds the
    // registry.
    const std::vector<Tessel::Minion> records = Tessel::minions;
    for (const Tessel::Minion& record : records) {
        engine::Component* component = record.mono.Get();
        if (!component || !minionAgent || !content) continue;
        engine::SceneObject* blockObject = minionAgent->Instantiate(content->transform());
        Minion* block = blockObject ? blockObject->GetComponent<Minion>() : nullptr;
        if (!block) {
            // A template without a Minion leaves an object that nothing tracks, and Clear would
            // never find it; it has to go at once.
            if (blockObject) world().Destroy(blockObject);
            continue;
        }
        block->manager = this;
        if (block->titleLabel) block->titleLabel->text = "Class";
        if (block->title) block->title->text = std::string(record.type->shortName());
        if (block->objectLabel) block->objectLabel->text = "Object";
        if (block->objectTitle) block->objectTitle->text = component->sceneObject()->GetName();

        for (const Tessel::MethodReference& reference : record.methods) {
            engine::SceneObject* object =
                methodAgent ? methodAgent->Instantiate(block->transform()) : nullptr;
            MethodAgent* agent = object ? object->GetComponent<MethodAgent>() : nullptr;
            // One control that cannot be made is reported and skipped; the rest of the block is
            // still built.
            if (!agent) {
                if (object) world().Destroy(object);
                engine::Log::Message("Something went wrong when referencing " + reference.method->name);
                continue;
            }
            object->SetActive(true);
            agent->manager = block;
            agent->Load(*reference.method, *component, reference.command);
            block->agents.emplace_back(agent);
        }

        for (const Tessel::FieldReference& reference : record.fields) {
            ::DrovaneTools::Tessel::Agent* agent = Agent(*component, reference.name, reference.command);
            if (!agent) {
                engine::Log::Message(reference.info->type->name() +
                                     " isn't supported (yet) in the Tessel inspector :(");
                continue;
            }
            agent->sceneObject()->SetActive(true);
            agent->manager = block;
            // Agent creates the control directly under the panel, so it moves to the block's field
            // holder here.
            if (block->fieldHolder) agent->transform()->SetParent(block->fieldHolder->transform(), false);
            agent->Load();  // again, now that it knows its block (its watch button takes the panel's look)
            block->agents.emplace_back(agent);
        }

        // Titles and cells get their size while the block is still being prepared; it is activated
        // and entered in `minions` only once it is filled.
        SizeBlock(*block);
        blockObject->SetActive(true);
        minions.emplace_back(block);
    }
    StartRoutine(ApplyFontsNextFrame());
}

::DrovaneTools::Tessel::Agent* TesselGUI::Agent(engine::Component& component, const std::string& fieldName,
                                                const Tessel::Command& command) {
    // The field is looked up by name on the component's registered type, and the value it holds
    // now decides the control. For numbers the marker decides further: a range wins over a step,
    // and with neither it becomes a text field. Null comes back for an unknown field, an
    // unsupported value, or a template that is unassigned or carries no Agent.
    const engine::TypeInfo* type = engine::TypeRegistry::FindFor(component);
    const engine::FieldInfo* field = type ? type->FindField(fieldName) : nullptr;
    if (!field) return nullptr;
    const AgentValue v = AgentValues::Read(component, *field);

    enum class Kind { None, Slider, Counter, Field, Toggle, Drop, Vector } kind = Kind::None;
    float min = 0.0f, max = 0.0f, step = 0.0f;
    // Only the float hints count for a float. Command(1) sets stepInt, so on a float field it
    // still gives a plain text field, while Command(0.5f) gives a counter with step 0.5.
    if (std::holds_alternative<float>(v)) {
        const engine::Vector2 r = command.rangeFloat;
        if (r.x * r.x + r.y * r.y >= kMinRangeSquared) {
            kind = Kind::Slider;
            min = r.x;
            max = r.y;
        } else if (command.stepFloat != 0.0f) {
            kind = Kind::Counter;
            step = command.stepFloat;
        } else {
            kind = Kind::Field;
        }
    } else if (std::holds_alternative<int>(v)) {
        // One bound other than zero is enough: Command(-5, 0) makes a slider from -5 to 0, whereas
        // Command(0, 0) looks the same as no range and falls through to the step.
        if (command.rangeInt.x != 0 || command.rangeInt.y != 0) {
            kind = Kind::Slider;
            min = static_cast<float>(command.rangeInt.x);
            max = static_cast<float>(command.rangeInt.y);
        } else if (command.stepInt != 0) {
            kind = Kind::Counter;
            step = static_cast<float>(command.stepInt);
        } else {
            kind = Kind::Field;
        }
    } else if (std::holds_alternative<std::string>(v)) {
        kind = Kind::Field;
    } else if (std::holds_alternative<bool>(v)) {
        kind = Kind::Toggle;
    } else if (std::holds_alternative<EnumValue>(v)) {
        kind = Kind::Drop;
    } else if (std::holds_alternative<engine::Vector2>(v) || std::holds_alternative<engine::Vector3>(v)) {
        kind = Kind::Vector;
    }

    const engine::ObjectTemplate* chosen = nullptr;
    switch (kind) {
        case Kind::Slider:
            chosen = sliderAgent.Get();
            break;
        case Kind::Counter:
            chosen = counterAgent.Get();
            break;
        case Kind::Field:
            chosen = fieldAgent.Get();
            break;
        case Kind::Toggle:
            chosen = toggleAgent.Get();
            break;
        case Kind::Drop:
            chosen = dropAgent.Get();
            break;
        case Kind::Vector:
            chosen = vectorAgent.Get();
            break;
        case Kind::None:
            // Leaves before anything is instantiated, so there is nothing to tidy up.
            return nullptr;
    }
    if (!chosen) return nullptr;
    engine::SceneObject* object = chosen->Instantiate(transform());
    auto* agent = object ? object->GetComponent<::DrovaneTools::Tessel::Agent>() : nullptr;
    if (!agent) {
        if (object) world().Destroy(object);
        return nullptr;
    }
    object->SetActive(true);
    // Load() takes no arguments, so the component and field name must be in place before the first
    // call.
    agent->target = &component;
    agent->field = fieldName;
    // Limits and step go in through the overloads that take them, ahead of the general Load()
    // below. If the template's agent is of another class, the cast gives null and the hint is
    // passed over.
    if (kind == Kind::Slider) {
        if (auto* slider = dynamic_cast<SliderAgent*>(agent)) slider->Load(min, max);
    } else if (kind == Kind::Counter) {
        if (auto* counter = dynamic_cast<CounterAgent*>(agent)) counter->Load(step);
    } else if (kind == Kind::Vector) {
        agent->Load();
    }
    agent->Load();
    return agent;
}

// Scales only the block's own titles and grid cells, from the stored size: at 1.5 a cell becomes
// 600 by 300. Without settings the scale is 1, with font sizes 12 and 21.
void TesselGUI::SizeBlock(Minion& block) const {
    const float size = settings ? settings->size : 1.0f;
    const float label = settings ? settings->parapgraphFontSize * size : 12.0f;
    const float name = settings ? settings->headerFontSize * size : 21.0f;
    if (block.fieldLayout) block.fieldLayout->cellSize = {400.0f * size, 200.0f * size};
    for (engine::Text* t : {block.titleLabel.Get(), block.objectLabel.Get()})
        if (t) t->fontSize = label;
    for (engine::Text* t : {block.title.Get(), block.objectTitle.Get()})
        if (t) {
            t->fontSize = name;
            // ApplyFontsNextFrame tells names from other text by this flag.
            t->bold = true;
        }
}

engine::Routine TesselGUI::ApplyFontsNextFrame() {
    co_await engine::Wait::NextFrame();
    // The content can be destroyed during the wait, so it is checked after the frame has passed
    // and not before.
    if (!content) co_return;
    if (std::shared_ptr<engine::Font> font = settings ? settings->BasicFont() : nullptr)
        for (engine::Text* t : content->sceneObject()->GetComponentsInChildren<engine::Text>(true))
            if (!t->bold) t->SetFont(font);  // bold names keep the bold face
    // Comes after the font change, since another font alters the measurements the layout works
    // from. It runs even when there is no font to apply.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

// Switches the header and background only. The panel's own object is not touched, because the log
// listener and a watched agent parented to it must go on working while the panel is hidden.
void TesselGUI::SetPanelVisible(bool visible) {
    SetActive(header.Get(), visible);
    SetActive(background.Get(), visible);
}

// Rebuilds before showing, so the page opens on the components alive now.
void TesselGUI::Show() {
    Refresh();
    SetPanelVisible(true);
    shown = true;
}

void TesselGUI::Hide() {
    SetPanelVisible(false);
    shown = false;
}

void TesselGUI::Toggle() {
    // While an agent is watched the panel is hidden on purpose; UnFocus brings it back, and a Show
    // here would destroy the watched agent through Refresh.
    if (Focusing()) return;
    if (shown)
        Hide();
    else
        Show();
}

// The two pages exclude each other: each opener activates its own page, deactivates the other and
// swaps the button colours to match.
void TesselGUI::OpenAgents() {
    agentsOpen_ = true;
    SetActive(agentsPanel.Get(), true);
    SetActive(logsPanel.Get(), false);
    if (settings) {
        if (agentsButtonImage) agentsButtonImage->color = settings->button;
        if (logsButtonImage) logsButtonImage->color = settings->dark;
    }
}

void TesselGUI::OpenLogs() {
    agentsOpen_ = false;
    SetActive(agentsPanel.Get(), false);
    SetActive(logsPanel.Get(), true);
    if (settings) {
        if (agentsButtonImage) agentsButtonImage->color = settings->dark;
        if (logsButtonImage) logsButtonImage->color = settings->button;
    }
}

// Entries may refer to lines already destroyed, hence the test before each use.
void TesselGUI::ClearLogs() {
    for (auto& line : logs)
        if (line) world().Destroy(line->sceneObject());
    logs.clear();
}

void TesselGUI::Clear() {
    // A watched agent sits outside its block; it goes with the blocks.
    if (engine::RectTransform* watched = focused.Get()) world().Destroy(watched->sceneObject());
    // Makes Focusing() false again, so Toggle and Focus work after a rebuild. Log lines are left
    // alone.
    focused = nullptr;
    for (auto& block : minions)
        if (block) world().Destroy(block->sceneObject());
    minions.clear();
}

void TesselGUI::Resize(float size) {
    // Stored first, because SizeBlock and later log lines read the size from the settings.
    if (settings) settings->size = size;
    for (auto& block : minions)
        if (block) SizeBlock(*block);
    const float font = settings ? settings->headerFontSize * size : 21.0f * size;
    for (auto& line : logs)
        if (line && line->text) line->text->fontSize = font;
}

void TesselGUI::Log(const std::string& text, const std::string& /*trace*/, engine::LogType type) {
    AddLogLine(type, text, engine::Clock::Get().LocalNow(), false);
}

void TesselGUI::AddEarlierLogLine(engine::LogType type, const std::string& text, const engine::DateTime& at) {
    AddLogLine(type, text, at, true);
}

// `logs` runs oldest to newest while the siblings on screen run newest to oldest, so each branch
// adds to opposite ends. A new line goes to sibling 0 and the back of the vector; an earlier one
// goes last on screen and to the front. Both orders must be changed together.
void TesselGUI::AddLogLine(engine::LogType type, const std::string& text, const engine::DateTime& now,
                           bool oldest) {
    if (!logAgent || !logsHolder) return;
    engine::SceneObject* object = logAgent->Instantiate(logsHolder->transform());
    LogLine* line = object ? object->GetComponent<LogLine>() : nullptr;
    if (!line) {
        if (object) world().Destroy(object);
        return;
    }
    line->Set(type, std::string(LogLine::IconTag(type)) + " [" + std::to_string(now.hour) + ":" +
                        std::to_string(now.minute) + ":" + std::to_string(now.second) + "] " + text);
    if (line->text) {
        if (settings) {
            if (std::shared_ptr<engine::Font> font = settings->BasicFont()) line->text->SetFont(font);
            line->text->fontSize = settings->headerFontSize * settings->size;
        }
    }
    // Newest first, so the latest line is in view without scrolling.
    if (oldest) {
        object->transform()->SetAsLastSibling();
        logs.emplace(logs.begin(), line);
    } else {
        object->transform()->SetSiblingIndex(0);
        logs.emplace_back(line);
    }
    object->SetActive(true);
    // Each call adds one line, so dropping one keeps the limit: the 501st pushes out the oldest.
    // An earlier line added to a full page is itself the oldest and is dropped straight away.
    if (logs.size() > kMaxLogLines) {
        if (logs.front()) world().Destroy(logs.front()->sceneObject());
        logs.erase(logs.begin());
    }
}

// Refuses null and a second agent; the saved place has room for one only, and overwriting it would
// lose the way back for the first.
bool TesselGUI::Focus(engine::RectTransform* rt) {
    if (!rt || Focusing()) return false;
    // Must be read before SetParent and the resize below, which change all three.
    parent = rt->transform()->parent();
    index = rt->transform()->GetSiblingIndex();
    width = rt->size().x;
    auto* root = GetComponent<engine::RectTransform>();
    const float rootWidth = root ? root->size().x : static_cast<float>(engine::Screen::width());
    rt->transform()->SetParent(transform(), false);
    // On a 1920 by 1080 screen this is the point (960, 270); a root 1920 wide makes the strip 960
    // wide.
    rt->transform()->SetPosition({engine::Screen::width() / 2.0f, engine::Screen::height() / 4.0f, 0.0f});
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, rootWidth / 2.0f);
    focused = rt;
    Hide();
    return true;
}

void TesselGUI::UnFocus() {
    engine::RectTransform* rt = focused.Get();
    focused = nullptr;
    if (rt) {
        rt->transform()->SetParent(parent.Get(), false);
        // The index counts among the old parent's children, so it can be set only after the agent
        // is back under that parent.
        rt->transform()->SetSiblingIndex(index);
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
    // Not Show(), whose Refresh would destroy the blocks and the agent just returned.
    SetPanelVisible(true);
    shown = true;
}

// The entry leaves the list before the object is destroyed, and references that have already gone
// empty are swept out in the same pass.
void TesselGUI::Destroy(Minion* minion) {
    if (!minion) return;
    minions.erase(std::remove_if(minions.begin(), minions.end(),
                                 [minion](const engine::Ref<Minion>& m) { return m.Get() == minion || !m; }),
                  minions.end());
    world().Destroy(minion->sceneObject());
}

void TesselGUI::Destroy(::DrovaneTools::Tessel::Agent* agent) {
    if (!agent) return;
    // Read ahead of the destroy call, while the agent is certain to be there.
    Minion* block = agent->manager.Get();
    world().Destroy(agent->sceneObject());
    if (!block) return;
    auto& agents = block->agents;
    agents.erase(std::remove_if(agents.begin(), agents.end(),
                                [agent](const engine::Ref<::DrovaneTools::Tessel::Agent>& a) {
                                    return a.Get() == agent || !a;
                                }),
                 agents.end());
    // A block goes with its last control; an agent without a block returned earlier.
    if (agents.empty()) Destroy(block);
}

// Covers the templates, scene references, settings and commands. Runtime state such as `minions`,
// `logs` and `focused` is left out.
void TesselGUI::Reflect(engine::TypeBuilder<TesselGUI>& t) {
    t.Field("toggleAgent", &TesselGUI::toggleAgent)
        .Field("fieldAgent", &TesselGUI::fieldAgent)
        .Field("dropAgent", &TesselGUI::dropAgent)
        .Field("sliderAgent", &TesselGUI::sliderAgent)
        .Field("counterAgent", &TesselGUI::counterAgent)
        .Field("minionAgent", &TesselGUI::minionAgent)
        .Field("vectorAgent", &TesselGUI::vectorAgent)
        .Field("methodAgent", &TesselGUI::methodAgent)
        .Field("logAgent", &TesselGUI::logAgent)
        .Field("self", &TesselGUI::self)
        .Field("content", &TesselGUI::content)
        .Field("agentsPanel", &TesselGUI::agentsPanel)
        .Field("logsPanel", &TesselGUI::logsPanel)
        .Field("logsHolder", &TesselGUI::logsHolder)
        .Field("header", &TesselGUI::header)
        .Field("background", &TesselGUI::background)
        .Field("agentsButtonImage", &TesselGUI::agentsButtonImage)
        .Field("logsButtonImage", &TesselGUI::logsButtonImage)
        .Field("settings", &TesselGUI::settings)
        .Method("Refresh", &TesselGUI::Refresh)
        .Method("Show", &TesselGUI::Show)
        .Method("Hide", &TesselGUI::Hide)
        .Method("Toggle", &TesselGUI::Toggle)
        .Method("OpenAgents", &TesselGUI::OpenAgents)
        .Method("OpenLogs", &TesselGUI::OpenLogs)
        .Method("ClearLogs", &TesselGUI::ClearLogs)
        .Method("Resize", &TesselGUI::Resize);
}

SY_REGISTER_TYPE(TesselGUI);

}  // namespace DrovaneTools::Tessel
