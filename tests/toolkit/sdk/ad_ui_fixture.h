#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace AdTests {

constexpr float kFrame = 1.0f / 60;

// A world on a 400 x 300 screen with scripted fingers and one overlay canvas at scale 1, so canvas
// and screen pixels agree.
class AdUiTest : public ::testing::Test {
protected:
    AdUiTest() {
        engine::Screen::Reset();
        engine::Screen::SetSize(400, 300);
        world = std::make_unique<engine::World>();
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
        canvas = world->CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }
    ~AdUiTest() override {
        world.reset();
        engine::Screen::Reset();
    }

    // A rectangle centred at a screen position.
    engine::RectTransform* Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 center,
                               engine::Vector2 size) {
        engine::SceneObject* o =
            world->CreateObject(name, parent ? parent->transform() : canvas->sceneObject()->transform());
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
        return rect;
    }
    // A clickable image counting its clicks.
    engine::Button* CountingButton(const std::string& name, engine::SceneObject* parent,
                                   engine::Vector2 center, int& clicks) {
        engine::RectTransform* rect = Box(name, parent, center, {120, 60});
        rect->sceneObject()->AddComponent<engine::Image>();
        auto* button = rect->sceneObject()->AddComponent<engine::Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world->Tick(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed since the world started.
    void UntilUnscaled(float seconds) {
        while (engine::Time::unscaledTime() < seconds)
            world->Tick(kFrame);
    }
    // A finger down and up again at one point, two frames apart, through the UI event system.
    void Tap(engine::Vector2 at) {
        touches->Down(0, at);
        world->Tick(kFrame);
        touches->Up(0, at);
        world->Tick(kFrame);
    }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedTouchSource> touches;
    engine::Canvas* canvas = nullptr;
};

}  // namespace AdTests
