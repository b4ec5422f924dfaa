/*
 * Builds a small menu from JSON and checks that the loaded scene behaves like one made in code.
 * The loader creates the objects, fills in their fields and connects the button's click to a
 * method of another object. One tick lays the menu out, then a scripted tap on the button must
 * switch the toggle on.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class UiSceneTest : public UiTest {
protected:
    UiSceneTest() : UiTest(800, 1200) {}
};

// A menu as scene data: a scaled canvas, a button wired to a toggle, and the toggle's check mark.
TEST_F(UiSceneTest, ScenesConfigureCanvasesWidgetsAndClickWiring) {
    // The button's target and the toggle's graphic are paths to objects that appear later in the
    // data, so they can be resolved only once those objects exist.
    const Json scene = Json::parse(R"({
      "objects": [{
        "name": "Menu",
        "components": [
          {"type": "Canvas", "fields": {"sortingOrder": 3}},
          {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                              "referenceResolution": {"x": 400, "y": 600}}}
        ],
        "children": [
          {"name": "Play", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": {"x": 0.5, "y": 0}, "anchorMax": {"x": 0.5, "y": 0},
                                                 "pivot": {"x": 0.5, "y": 0}, "anchoredPosition": {"x": 0, "y": 20},
                                                 "sizeDelta": {"x": 200, "y": 50}}},
            {"type": "Image", "fields": {"shape": "RoundedRect", "cornerRadius": 12, "color": [0.2, 0.6, 1, 1]}},
            {"type": "Button", "fields": {"onClick": [{"target": "Menu/Sound", "method": "SetIsOn", "args": [true]}]}}
          ]},
          {"name": "Sound", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": {"x": 40, "y": 40}}},
            {"type": "Image"},
            {"type": "Toggle", "fields": {"graphic": "Menu/Sound/Check"}}
          ], "children": [
            {"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
          ]}
        ]
      }]
    })");
    // Has to exist before the build to collect its messages. Each message fails the test, even
    // when the build reports success.
    LogCapture log;
    const bool built = BuildScene(*world, scene, "menu.json");
    for (const std::string& m : log.All())
        ADD_FAILURE() << m;
    ASSERT_TRUE(built);
    auto* toggle = world->FindObject("Sound")->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    world->Tick(kUiDt);
    auto* play = world->FindObject("Play")->GetComponent<RectTransform>();
    // 400 x 600 units on 800 x 1200 pixels: scale 2.
    ExpectRectNear(play->WorldRect(), {200, 40, 400, 100});
    EXPECT_FALSE(toggle->isOn);
    // The toggle sits around the middle of the screen, near y 600, far from this tap. Only the
    // click wiring can switch it on.
    Tap(0, {400, 80}, {400, 80});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(world->FindObject("Check")->GetComponent<Image>()->enabled());
}

}  // namespace
}  // namespace engine::test
