/*
 * Runs the example component through one tap and one swipe and checks what it shows and logs. A
 * scripted source feeds the finger, the handler turns it into touch events as the world ticks, and
 * the example answers with a panel made from the template, a tap marker or a log line. The steps
 * depend on their order: the panel exists while finger 0 is down, and the second touch starts
 * after the first has been released.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "toolkit/touch_input/input_example.h"
#include "toolkit/touch_input/touch_input_handler.h"

namespace DrovaneTools::TouchInput {
namespace {

TEST(InputExample, ShowsAPanelPerFingerFlashesTapsAndLogsSwipes) {
    engine::Screen::SetSize(1080, 1920);
    engine::World world;
    auto source = std::make_shared<engine::ScriptedTouchSource>();
    engine::Input::SetSource(source);
    TouchManagerSettings settings;
    {
        engine::World::ConstructionScope scope(world);
        auto* handler = world.CreateObject("Input")->AddComponent<TouchInputHandler>();
        handler->Settings = &settings;
        handler->autoEnabledOnStart = true;
    }
    engine::ReadContext ctx("Panel.json");
    auto panel = engine::ObjectTemplate::FromJson("Panel", engine::Json::parse(R"({
        "name": "Panel",
        "children": [
            {"name": "Id", "components": [{"type": "Text"}]},
            {"name": "OverUi", "components": [{"type": "Text"}]},
            {"name": "Drag", "components": [{"type": "Text"}]},
            {"name": "Hold", "components": [{"type": "Text"}]}
        ]})"),
                                                  ctx);
    ASSERT_TRUE(panel) << ::testing::PrintToString(ctx.errors());
    engine::SceneObject* container = world.CreateObject("Container");
    engine::SceneObject* marker = world.CreateObject("TapMarker");
    // Starts hidden, so that an active marker later on must come from the tap.
    marker->SetActive(false);
    InputExample* example = world.CreateObject("Example")->AddComponent<InputExample>();
    example->panelTemplate = panel.get();
    example->panelContainer = container->transform();
    example->tapMarker = marker;

    // Looks the panel up anew on each call, so it may be called only while finger 0 has one:
    // PanelOf gives null after the release.
    auto texts = [&] {
        std::vector<std::string> out;
        for (engine::Text* t : example->PanelOf(0)->GetComponentsInChildren<engine::Text>(true))
            out.push_back(t->text);
        return out;
    };
    source->Down(0, {100, 100});
    world.Tick(0.02f);
    ASSERT_NE(example->PanelOf(0), nullptr);
    EXPECT_EQ(example->PanelOf(0)->transform()->parent(), container->transform());
    EXPECT_EQ(texts(), (std::vector<std::string>{"0", "False", "0.00", "0.00"}));
    // A move of 3 across and 4 up has length 5, shown as 5.00; the hold time is one tick, 0.02.
    source->Move(0, {103, 104});
    world.Tick(0.02f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"0", "False", "5.00", "0.02"}));

    engine::LogCapture log;
    source->Up(0, {103, 104});
    world.Tick(0.02f);
    EXPECT_EQ(example->PanelOf(0), nullptr) << "the panel goes with the finger";
    EXPECT_TRUE(marker->activeSelf()) << "a tap shows the marker";
    // Six ticks make 0.12 s, clearly past the 0.1 s limit; five would land on it and depend on
    // rounding.
    for (int i = 0; i < 6; ++i)
        world.Tick(0.02f);
    EXPECT_FALSE(marker->activeSelf()) << "for 0.1 s";

    source->Down(0, {100, 500});
    world.Tick(0.02f);
    source->Move(0, {700, 500});
    world.Tick(0.02f);
    source->Up(0, {700, 500});
    world.Tick(0.02f);
    EXPECT_TRUE(log.Contains("Swipe Detected! Direction : RIGHT, Angle : 90, Length : 600"));
}

}  // namespace
}  // namespace DrovaneTools::TouchInput
