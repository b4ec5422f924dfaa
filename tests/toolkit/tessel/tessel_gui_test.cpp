/*
 * Drives the Tessel panel with scripted touches and typed text, then checks both what the controls
 * show and what reaches the fields behind them. The panel is built over a Probe, whose marked
 * members become agents grouped in one block per component. Most checks follow the same round:
 * find an agent by field name, act on its control, let frames pass and read the component.
 * Refreshing the panel rebuilds the blocks, so agents have to be looked up again afterwards. The
 * last test exercises the toggle switch alone, in a bare world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/clock.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tessel_fixture.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/counter_agent.h"
#include "toolkit/tessel/drop_agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/log_line.h"
#include "toolkit/tessel/method_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/slider_agent.h"
#include "toolkit/tessel/toggle_agent.h"
#include "toolkit/tessel/vector_agent.h"

SY_REGISTER_TYPE(tessel_gui_test::Probe);
SY_REGISTER_TYPE(tessel_gui_test::Stepper);

namespace tessel_gui_test {
namespace {

using namespace DrovaneTools::Tessel;

// Looks through the block for the first live agent on the field. Null means either that there is
// none or that it is of another kind; asking for the base Agent tests for existence alone.
template <class A>
A* AgentFor(Minion& block, const std::string& field) {
    for (auto& agent : block.agents)
        if (agent && agent->field == field) return dynamic_cast<A*>(agent.Get());
    return nullptr;
}

class TesselGuiTest : public TesselTest {
protected:
    // The probe must exist before MakeGui, whose first frame refreshes the panel and builds the
    // blocks. The size set here lands in the shared settings, and the base fixture puts it back.
    TesselGuiTest() {
        engine::SceneObject* object = world->CreateObject("Crate");
        probe = object->AddComponent<Probe>();
        MakeGui();
        gui->Resize(0.6f);  // two columns of agents: all of them on the screen
        gui->Show();
        Frame(2);  // laid out, fonts applied
    }
    Minion* Block(size_t i = 0) { return i < gui->minions.size() ? gui->minions[i].Get() : nullptr; }
    engine::InputField& Input(InputFieldAgent& agent) { return *agent.input; }
    // Text is added after what the field already shows, so typing "5" into "2" gives 25. A failed
    // assert leaves only this helper, not the calling test.
    void TypeInto(engine::InputField& field, const std::string& text) {
        Tap(Center(*field.GetComponent<engine::RectTransform>()));
        ASSERT_TRUE(field.isFocused());
        engine::EventSystem::Of(*world).SubmitText(text);
        Frame();
    }

    const engine::LogCapture quiet;  // the colour field's "isn't supported" line at every refresh
    Probe* probe = nullptr;
};

TEST_F(TesselGuiTest, EachFieldGetsTheControlItsTypeAndMarkerCallFor) {
    // Opened before the refresh so that this capture holds the colour field's message, which is
    // checked below.
    engine::LogCapture log;
    gui->Refresh();
    Frame();
    ASSERT_EQ(gui->minions.size(), 1u);
    Minion& block = *Block();

    // The expected agent type for each member of Probe. The colour is marked too but has no row,
    // so there are 12 rows for 13 marked members.
    struct Case {
        const char* field;
        const std::type_info& agent;
    };
    const Case cases[] = {
        {"sliderFloat", typeid(SliderAgent)},
        {"counterFloat", typeid(CounterAgent)},
        {"typedFloat", typeid(InputFieldAgent)},
        {"sliderInt", typeid(SliderAgent)},
        {"counterInt", typeid(CounterAgent)},
        {"typedInt", typeid(InputFieldAgent)},
        {"name", typeid(InputFieldAgent)},
        {"open", typeid(ToggleAgent)},
        {"mood", typeid(DropAgent)},
        {"offset", typeid(VectorAgent)},
        {"spot", typeid(VectorAgent)},
        {"Shout", typeid(MethodAgent)},
    };
    ASSERT_EQ(block.agents.size(), std::size(cases));  // the colour gets none
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Agent* agent = AgentFor<Agent>(block, c.field);
        ASSERT_NE(agent, nullptr);
        // typeid looks at the object's own type, so unlike a dynamic_cast it would not accept a
        // derived agent.
        EXPECT_EQ(typeid(*agent), c.agent);
        if (c.agent != typeid(MethodAgent)) {
            EXPECT_EQ(agent->transform()->parent(), block.fieldHolder->transform())
                << "field agents sit in the grid";
            EXPECT_EQ(agent->noon->text, c.field);
        }
    }
    EXPECT_EQ(AgentFor<SliderAgent>(block, "sliderInt")->range, engine::Vector2(0, 10));
    EXPECT_EQ(AgentFor<CounterAgent>(block, "counterFloat")->step, 0.5f);
    EXPECT_EQ(AgentFor<CounterAgent>(block, "counterInt")->forwardText->text, "+2");
    EXPECT_EQ(AgentFor<VectorAgent>(block, "offset")->count, 2);
    EXPECT_EQ(AgentFor<VectorAgent>(block, "spot")->count, 3);
    EXPECT_TRUE(log.Contains("Color isn't supported (yet) in the Tessel inspector :("));

    // The block's title, and its grid at the panel's size.
    EXPECT_EQ(block.titleLabel->text, "Class");
    EXPECT_EQ(block.title->text, "Probe");
    EXPECT_EQ(block.objectTitle->text, "Crate");
    const Settings& s = *gui->settings;
    // Sizes in the settings are for a panel size of 1. At 0.6 the grid cell of 400 by 200 becomes
    // 240 by 120.
    EXPECT_FLOAT_EQ(block.title->fontSize, s.headerFontSize * s.size);
    EXPECT_FLOAT_EQ(block.titleLabel->fontSize, s.parapgraphFontSize * s.size);
    EXPECT_EQ(block.fieldLayout->cellSize, engine::Vector2(400 * s.size, 200 * s.size));
    gui->Resize(1.0f);
    // No frame passes after Resize, so it must rescale the existing block at once instead of
    // waiting for a tick or a rebuild.
    EXPECT_EQ(block.fieldLayout->cellSize, engine::Vector2(400, 200));
    EXPECT_FLOAT_EQ(block.title->fontSize, s.headerFontSize);
}

TEST_F(TesselGuiTest, TemplatesWithoutTheirAgentAreSkippedWithTheirLogLine) {
    engine::LogCapture log;
    // Instantiating this template works, but the lookup of a MethodAgent on it finds nothing,
    // which is the case the log line covers.
    gui->methodAgent = gui->minionAgent;  // a template that has no method agent
    gui->Refresh();
    EXPECT_TRUE(log.Contains("Something went wrong when referencing Shout"));
    EXPECT_EQ(AgentFor<MethodAgent>(*Block(), "Shout"), nullptr);
}

TEST_F(TesselGuiTest, AnIntEditedThroughASliderGetsTheRoundedFloat) {
    SliderAgent* agent = AgentFor<SliderAgent>(*Block(), "sliderInt");
    ASSERT_NE(agent, nullptr);
    const engine::RectTransform& bar = *agent->slider->GetComponent<engine::RectTransform>();
    Frame();
    // 3 in the range 0 to 10 is 0.3 along the bar.
    EXPECT_FLOAT_EQ(agent->slider->value(), 0.3f) << "the tick puts the slider at the value";
    EXPECT_EQ(agent->currentText->text, "3");
    EXPECT_EQ(agent->minText->text, "0");
    EXPECT_EQ(agent->maxText->text, "10");

    touches->Down(0, At(bar, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(agent->pointed);
    // The target lies between two whole steps, so the written int and the raw slider position
    // differ and the rounding can be seen.
    touches->Move(0, At(bar, 0.77f, 0.5f));
    Frame();
    // The position is read back from the slider and not assumed to be 0.77. If it were exactly
    // that, 7.7 would be written as 8.
    const float t = agent->slider->value();
    ASSERT_GT(t, 0.6f);
    EXPECT_EQ(probe->sliderInt, static_cast<int>(std::lround(10 * t)));
    // The held variant must keep the field's own type; a float left in it would no longer match
    // the int field.
    EXPECT_TRUE(std::holds_alternative<int>(agent->value)) << "the held value is the int written";
    EXPECT_TRUE(agent->sizeAnim->IsPlaying()) << "a write that changed the value pulses the agent";
    touches->Up(0, At(bar, 0.77f, 0.5f));
    Frame(2);
    EXPECT_FALSE(agent->pointed);
    // Once let go the slider snaps to the int it wrote.
    EXPECT_FLOAT_EQ(agent->slider->value(), static_cast<float>(probe->sliderInt) / 10);

    // The float slider keeps the exact lerp.
    SliderAgent* floats = AgentFor<SliderAgent>(*Block(), "sliderFloat");
    // No rounding applies to a float field, so it must equal ten times the slider position as it
    // stands.
    Tap(At(*floats->slider->GetComponent<engine::RectTransform>(), 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(probe->sliderFloat, 10 * floats->slider->value());
}

TEST_F(TesselGuiTest, CountersStepByTheirStepAndIntsByTheStepRounded) {
    // With the crate gone, the Stepper's block is the first one, which is what Block() returns by
    // default.
    world->Destroy(probe->sceneObject());
    Frame();
    auto* stepper = world->CreateObject("Stepper")->AddComponent<Stepper>();
    gui->Refresh();
    Frame(2);
    CounterAgent* part = AgentFor<CounterAgent>(*Block(), "part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(AgentFor<Agent>(*Block(), "whole"), nullptr) << "not marked";
    // This counter is wired by hand because the field is unmarked: block, target and field name
    // are set before Load takes the step.
    auto* whole = gui->counterAgent->Instantiate(gui->transform())->GetComponent<CounterAgent>();
    whole->manager = Block();
    whole->target = stepper;
    whole->field = "whole";
    whole->Load(0.5f);
    // It hangs directly from the panel, outside any grid, so it has to be positioned here before
    // it can be tapped.
    whole->self->SetAnchoredPosition({0, -300});
    Frame();
    // The label shows the step as given, although an int field moves by the rounded step.
    EXPECT_EQ(whole->backwardText->text, "-0.5");

    Tap(Center(*whole->forwardButton->GetComponent<engine::RectTransform>()));
    EXPECT_EQ(stepper->whole, 11) << "a step of 0.5 moves an int by 1";
    EXPECT_EQ(whole->currentText->text, "11");
    Tap(Center(*whole->backwardButton->GetComponent<engine::RectTransform>()));
    Tap(Center(*whole->backwardButton->GetComponent<engine::RectTransform>()));
    // Two steps back from 11 give 9, so the step itself is rounded to 1. Rounding the sum would
    // turn 10.5 back into 11 and the value would never go down.
    EXPECT_EQ(stepper->whole, 9);

    Tap(Center(*part->forwardButton->GetComponent<engine::RectTransform>()));
    EXPECT_FLOAT_EQ(stepper->part, 1.5f);
    Tap(Center(*part->backwardButton->GetComponent<engine::RectTransform>()));
    Tap(Center(*part->backwardButton->GetComponent<engine::RectTransform>()));
    // The float uses the exact step: 1.0 goes up to 1.5, then down twice to 0.5.
    EXPECT_FLOAT_EQ(stepper->part, 0.5f);
}

TEST_F(TesselGuiTest, TypedTextThatDoesNotParseChangesNothing) {
    InputFieldAgent* ints = AgentFor<InputFieldAgent>(*Block(), "typedInt");
    InputFieldAgent* floats = AgentFor<InputFieldAgent>(*Block(), "typedFloat");
    InputFieldAgent* text = AgentFor<InputFieldAgent>(*Block(), "name");
    ASSERT_TRUE(ints && floats && text);
    EXPECT_EQ(Input(*ints).text(), "3") << "the tick shows the value";

    // The field shows "3", so this makes "3x", which is no int and must leave the probe at 3.
    TypeInto(Input(*ints), "x");
    EXPECT_EQ(Input(*ints).text(), "3x") << "the person's text stays while typing";
    EXPECT_TRUE(ints->selected);
    EXPECT_EQ(probe->typedInt, 3);
    // Backspace removes the x, and the 7 then makes "37", which parses and is written.
    engine::EventSystem::Of(*world).SubmitKey(engine::EditKey::Backspace);
    engine::EventSystem::Of(*world).SubmitText("7");
    Frame();
    EXPECT_EQ(probe->typedInt, 37);
    // The text is now "379999999999", too large for an int, so the last good value stays.
    engine::EventSystem::Of(*world).SubmitText("9999999999");
    EXPECT_EQ(probe->typedInt, 37) << "out of the int range: no change";

    // "0.5" followed by "2" reads 0.52. The tap inside TypeInto also moves the focus off the int
    // field.
    TypeInto(Input(*floats), "2");
    EXPECT_FALSE(ints->selected) << "focus moved on";
    EXPECT_FLOAT_EQ(probe->typedFloat, 0.52f);
    engine::EventSystem::Of(*world).SubmitText(".");
    EXPECT_FLOAT_EQ(probe->typedFloat, 0.52f) << "\"0.52.\" is no number";
    TypeInto(Input(*text), "!");
    EXPECT_EQ(probe->name, "crate!");

    // Set from elsewhere, the value shows once the field is let go.
    Tap({5, 5});
    // The field is no longer selected, so the next tick may replace its text with this value.
    // While it was selected, the typed text had to stay.
    probe->typedInt = 8;
    Frame();
    EXPECT_EQ(Input(*ints).text(), "8");
}

TEST_F(TesselGuiTest, ToggleDropAndVectorAgentsWriteTheirFields) {
    ToggleAgent* open = AgentFor<ToggleAgent>(*Block(), "open");
    Tap(Center(*open->niceToggle->GetComponent<engine::RectTransform>()));
    EXPECT_TRUE(probe->open);
    EXPECT_TRUE(open->niceToggle->value);
    // Twenty frames are a third of a second, enough for the knob to finish its slide.
    Frame(20);
    EXPECT_FLOAT_EQ(open->niceToggle->position(), 1.0f) << "the knob slid over";

    DropAgent* mood = AgentFor<DropAgent>(*Block(), "mood");
    ASSERT_EQ(mood->dropdown->options.size(), 3u);
    EXPECT_EQ(mood->dropdown->options[2].text, "Angry");
    // Busy has the value 2 but is the second entry, so the dropdown must show position 1.
    EXPECT_EQ(mood->dropdown->value(), 1) << "shows the value it has";
    Tap(Center(*mood->dropdown->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(mood->dropdown->isExpanded());
    // The list's items are looked up once the dropdown is expanded, and the wanted one is found by
    // its index, not by its place in the search result.
    std::vector<engine::DropdownItem*> items = world->FindObjectsOfType<engine::DropdownItem>();
    auto angry = std::find_if(items.begin(), items.end(), [](auto* i) { return i->index == 2; });
    ASSERT_NE(angry, items.end());
    Tap(Center(*(*angry)->GetComponent<engine::RectTransform>()));
    // Option 2 has to be turned back into the enumeration's value, 5; writing the position itself
    // would give Busy.
    EXPECT_EQ(probe->mood, Mood::Angry);

    VectorAgent* spot = AgentFor<VectorAgent>(*Block(), "spot");
    ASSERT_EQ(spot->inputs.size(), 3u);
    // Input 1 is y, which shows "2", so the result is 25 while x and z keep their values.
    TypeInto(*spot->inputs[1]->input, "5");
    EXPECT_EQ(probe->spot, engine::Vector3(1, 25, 3));
    VectorAgent* offset = AgentFor<VectorAgent>(*Block(), "offset");
    EXPECT_FALSE(offset->inputs[2]->sceneObject()->activeSelf()) << "a 2D vector has two fields";
    // "1" followed by ".5" reads 1.5.
    TypeInto(*offset->inputs[0]->input, ".5");
    EXPECT_EQ(probe->offset, engine::Vector2(1.5f, 2));
}

TEST_F(TesselGuiTest, AMethodButtonCallsTheMethodWithTheParameterControlsValues) {
    MethodAgent* shout = AgentFor<MethodAgent>(*Block(), "Shout");
    ASSERT_NE(shout, nullptr);
    ASSERT_EQ(shout->parameterControls.size(), 6u);
    // Without defaults in C++, every parameter starts at its type's zero.
    EXPECT_EQ(shout->parametorObjects[3], AgentValue(std::string("string")));
    Frame();
    EXPECT_EQ(shout->noon->text, "Shout");
    EXPECT_EQ(shout->descriptionText->text, "Says it");
    EXPECT_EQ(shout->descriptionText->color, engine::Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_FLOAT_EQ(shout->noon->fontSize, gui->settings->headerFontSize * gui->settings->size);
    // Sibling positions count from zero, so the last child stands at the child count minus one.
    EXPECT_EQ(shout->executeButton->transform()->GetSiblingIndex(),
              static_cast<int>(shout->transform()->childCount()) - 1)
        << "the button comes after the controls";

    // Controls follow the order of the method's parameters. They come back as base agents, so the
    // static casts below depend on each index matching its parameter's type.
    auto control = [&](size_t i) { return shout->parameterControls[i].Get(); };
    EXPECT_EQ(control(0)->noon->text, "amount");
    EXPECT_TRUE(control(0)->linked);

    // Scroll the method into view: it sits below the field grid.
    auto* content = gui->content.Get();
    // Moves the content by the height that does not fit in the panel, which brings its lower end
    // into view. A content of 1500 in a panel of 1000 would move by 500.
    content->SetAnchoredPosition({0, content->size().y - gui->agentsPanel->size().y});
    // Taps aim at world rectangles, so the scrolled layout gets a frame before they are read.
    Frame();

    TypeInto(*static_cast<InputFieldAgent*>(control(0))->input, "2.5");
    TypeInto(*static_cast<InputFieldAgent*>(control(1))->input, "4");
    Tap(Center(*static_cast<ToggleAgent*>(control(2))->niceToggle->GetComponent<engine::RectTransform>()));
    TypeInto(*static_cast<InputFieldAgent*>(control(3))->input, "!");
    EXPECT_EQ(probe->calls, 0) << "editing a parameter calls nothing";
    // The button passes the values the controls hold at this moment, gathered from all six
    // parameters.
    Tap(Center(*shout->executeButton->GetComponent<engine::RectTransform>()));
    ASSERT_EQ(probe->calls, 1);
    // "0" + "2.5" typed after the shown zero: 2.5 does not read "02.5" differently.
    EXPECT_FLOAT_EQ(probe->gotAmount, 2.5f);
    // The field showed "0", so the typed text reads "04", which is still 4.
    EXPECT_EQ(probe->gotTimes, 4);
    EXPECT_TRUE(probe->gotLoud);
    EXPECT_EQ(probe->gotNote, "string!");
    // The mood and position controls were not touched, so these arguments are the starting values.
    EXPECT_EQ(probe->gotMood, Mood::Calm) << "the first value of the enumeration";
    EXPECT_EQ(probe->gotAt, engine::Vector2());
}

TEST_F(TesselGuiTest, ADestroyedComponentLosesItsAgentsOnTheirNextTickAndItsBlockWithTheLast) {
    engine::SceneObject* other = world->CreateObject("Other");
    auto* stepper = other->AddComponent<Stepper>();
    gui->Refresh();
    Frame();
    ASSERT_EQ(gui->minions.size(), 2u);
    Minion* stepperBlock = Block(1);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, when a plain
    // pointer would dangle.
    const engine::Ref<Agent> whole(AgentFor<Agent>(*stepperBlock, "part"));
    ASSERT_TRUE(whole);

    // Only the component is destroyed. The object called Other remains, so the block's fate
    // depends on the component alone.
    world->Destroy(stepper);
    Frame();  // destroyed at the end of this frame
    EXPECT_TRUE(whole) << "agents go on their next tick";
    // The agents notice the missing target on a tick and go, and the emptied block follows.
    Frame(2);
    EXPECT_FALSE(whole);
    ASSERT_EQ(gui->minions.size(), 1u) << "the block went with its last agent";
    EXPECT_EQ(gui->minions[0]->title->text, "Probe");
}

TEST_F(TesselGuiTest, AWatchedAgentBecomesABottomStripAndToggleDoesNothingMeanwhile) {
    CounterAgent* agent = AgentFor<CounterAgent>(*Block(), "counterInt");
    // Parent and sibling position are noted before watching starts, to check that the agent
    // returns to the same place.
    engine::Transform* holder = agent->transform()->parent();
    const int index = agent->transform()->GetSiblingIndex();
    ASSERT_TRUE(agent->watchButton->sceneObject()->activeSelf()) << "a valid agent can be watched";

    Tap(Center(*agent->watchButton->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(gui->Focusing());
    EXPECT_FALSE(gui->shown);
    EXPECT_FALSE(gui->background->sceneObject()->activeSelf());
    EXPECT_EQ(agent->transform()->parent(), gui->transform());
    EXPECT_EQ(agent->watchButtonBack->color, gui->settings->back);
    EXPECT_EQ(agent->watchButtonIcon->sprite, gui->settings->close);
    Frame();
    const engine::Rect strip = agent->self->WorldRect();
    // The strip keeps a margin of 25 on the sides and below, so on a screen 540 wide it is 490
    // wide.
    EXPECT_NEAR(strip.x, 25, 0.01f);
    EXPECT_NEAR(strip.y, 25, 0.01f);
    EXPECT_NEAR(strip.width, 540 - 50, 0.01f);
    EXPECT_NEAR(strip.height, 200, 0.01f);

    gui->Toggle();
    EXPECT_FALSE(gui->shown) << "Toggle does nothing while watching";
    EXPECT_TRUE(gui->Focusing());
    // Focus refuses by returning false while a rectangle is already being watched.
    EXPECT_FALSE(gui->Focus(agent->self.Get())) << "one rectangle at a time";

    // The counter still works from the strip.
    Tap(Center(*agent->forwardButton->GetComponent<engine::RectTransform>()));
    // The counter starts at 4 and its step is 2.
    EXPECT_EQ(probe->counterInt, 6);

    Tap(Center(*agent->watchButton->GetComponent<engine::RectTransform>()));
    EXPECT_FALSE(gui->Focusing());
    EXPECT_TRUE(gui->shown);
    EXPECT_EQ(agent->transform()->parent(), holder);
    EXPECT_EQ(agent->transform()->GetSiblingIndex(), index);
    EXPECT_EQ(agent->watchButtonBack->color, gui->settings->forward);
    // The size kept for the watched agent is back to zero once it has returned to the grid.
    EXPECT_EQ(agent->pSize, engine::Vector2());
    gui->Toggle();
    EXPECT_FALSE(gui->shown);
    gui->Toggle();
    EXPECT_TRUE(gui->shown);

    // A refresh while watching takes the strip away with the blocks.
    Frame(2);  // the blocks the last show rebuilt, laid out
    // The agent is looked up again because Show rebuilt the blocks, and the pointer from the first
    // half of the test belongs to the old ones.
    Tap(Center(
        *AgentFor<CounterAgent>(*Block(), "counterInt")->watchButton->GetComponent<engine::RectTransform>()));
    ASSERT_TRUE(gui->Focusing());
    const engine::Ref<Agent> watched(AgentFor<Agent>(*Block(), "counterInt"));
    // Show refreshes the panel, which destroys the watched agent along with its block, so watching
    // has to end too.
    gui->Show();
    Frame();
    EXPECT_FALSE(watched);
    EXPECT_FALSE(gui->Focusing());
    EXPECT_TRUE(gui->shown);
}

TEST_F(TesselGuiTest, TheLogPageShowsEveryMessageWithItsIconAndLocalTime) {
    // The offset is in minutes, so 08:05:03 plus 60 gives 09:05:03. The log writes the parts
    // without padding, as 9:5:3.
    engine::ManualClock clock(engine::UnixMsFromDateTime({2026, 3, 4, 8, 5, 3, 0}), 60);  // 09:05:03 local
    // Declared after the clock and so destroyed before it; the installed pointer never outlives
    // what it points to.
    const engine::Clock::InstallScope installed(&clock);
    const engine::LogCapture quiet;
    gui->OpenLogs();
    EXPECT_FALSE(gui->agentsPanel->sceneObject()->activeSelf());
    EXPECT_EQ(gui->logsButtonImage->color, gui->settings->button);
    EXPECT_EQ(gui->agentsButtonImage->color, gui->settings->dark);
    // Removes lines logged earlier, so that the indices below start with the first message of this
    // test.
    gui->ClearLogs();

    engine::Log::Error("broke");
    engine::Log::Warning("careful");
    // Four hours and ten minutes later it is 13:15:03.
    clock.AdvanceSeconds(3600 * 4 + 60 * 10);
    engine::Log::Message("hello there");
    ASSERT_EQ(gui->logs.size(), 3u);
    EXPECT_EQ(gui->logs[0]->line, "<sprite name=error> [9:5:3] broke");
    EXPECT_EQ(gui->logs[1]->line, "<sprite name=warning> [9:5:3] careful");
    EXPECT_EQ(gui->logs[2]->line, "<sprite name=log> [13:15:3] hello there");
    // No inline sprites in our text: the tag is drawn as the coloured icon beside the rest.
    EXPECT_EQ(gui->logs[0]->text->text, " [9:5:3] broke");
    EXPECT_EQ(gui->logs[0]->icon->color, gui->logs[0]->errorColor);
    EXPECT_EQ(gui->logs[1]->icon->color, gui->logs[1]->warningColor);
    EXPECT_EQ(gui->logs[0]->transform()->parent(), gui->logsHolder->transform());
    // The list keeps the oldest line first while the page shows the reverse, so the last of three
    // lines is child 0 and the first is child 2.
    EXPECT_EQ(gui->logs[2]->transform()->GetSiblingIndex(), 0) << "the page shows the newest line first";
    EXPECT_EQ(gui->logs[0]->transform()->GetSiblingIndex(), 2);
    EXPECT_FLOAT_EQ(gui->logs[0]->text->fontSize, gui->settings->headerFontSize * gui->settings->size);

    gui->Resize(0.5f);
    // Resize also rescales lines that are already there, not just those logged afterwards.
    EXPECT_FLOAT_EQ(gui->logs[2]->text->fontSize, gui->settings->headerFontSize * 0.5f);
    const engine::Ref<LogLine> first(gui->logs[0].Get());
    gui->ClearLogs();
    EXPECT_TRUE(gui->logs.empty());
    Frame();
    // The list empties at once, but the line objects are gone only after a frame.
    EXPECT_FALSE(first);

    gui->sceneObject()->SetActive(false);
    engine::Log::Message("not listening");
    EXPECT_TRUE(gui->logs.empty()) << "only while the panel is enabled";
}

TEST_F(TesselGuiTest, TheHeaderButtonsOpenPagesAndHideThePanel) {
    // Finds a header button by its object's name and returns its centre at the time of the call.
    auto button = [&](const char* name) {
        return Center(*gui->header->sceneObject()
                           ->transform()
                           ->Find(name)
                           ->sceneObject()
                           ->GetComponent<engine::RectTransform>());
    };
    Tap(button("LogsButton"));
    EXPECT_FALSE(gui->agentsOpen());
    EXPECT_TRUE(gui->logsPanel->sceneObject()->activeSelf());
    Tap(button("AgentsButton"));
    EXPECT_TRUE(gui->agentsOpen());
    Tap(button("Close"));
    EXPECT_FALSE(gui->shown);
    // Closing hides the header along with the pages.
    EXPECT_FALSE(gui->header->sceneObject()->activeSelf());
}

TEST(NiceToggle, PressFlipsTellsAndSlidesWhileTeleportSnaps) {
    engine::World world;
    engine::SceneObject* o = world.CreateObject("Switch");
    o->AddComponent<engine::RectTransform>();
    auto* toggle = o->AddComponent<NiceToggle>();
    std::vector<bool> told;
    // Set before Initialize, so a call made during initialisation would show up in the list.
    toggle->pressed = [&](bool v) { told.push_back(v); };
    toggle->Initialize(true);
    EXPECT_EQ(toggle->position(), 1.0f);
    toggle->Press();
    EXPECT_FALSE(toggle->value);
    // One entry in the list: Initialize told nobody, and Press reported the new value once.
    EXPECT_EQ(told, std::vector<bool>{false});
    // A third of the slide's time leaves the knob strictly between its ends.
    world.Tick(toggle->slideDuration / 3);
    EXPECT_GT(toggle->position(), 0.0f);
    EXPECT_LT(toggle->position(), 1.0f);
    // Together the ticks exceed the slide's duration, so the knob must stop at exactly 0 and not
    // overshoot.
    world.Tick(toggle->slideDuration);
    EXPECT_EQ(toggle->position(), 0.0f);
    // Setting the value alone reports nothing and starts no press; Teleport then puts the knob in
    // place without a tick.
    toggle->value = true;
    toggle->Teleport();
    EXPECT_EQ(toggle->position(), 1.0f);
}

}  // namespace
}  // namespace tessel_gui_test
