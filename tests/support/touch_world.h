#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace sy_test {

// A world on a 1080 x 1920 screen whose fingers come from a script, for code driven by touches.
class TouchWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        world = std::make_unique<engine::World>();
        source = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(source);
    }
    void TearDown() override {
        world.reset();
        engine::Screen::Reset();
    }

    // A live touch input handler reading `settings`.
    DrovaneTools::TouchInput::TouchInputHandler* AddTouchHandler(bool autoEnabled = true) {
        engine::World::ConstructionScope scope(*world);
        auto* handler =
            world->CreateObject("Input")->AddComponent<DrovaneTools::TouchInput::TouchInputHandler>();
        handler->Settings = &settings;
        handler->autoEnabledOnStart = autoEnabled;
        return handler;
    }

    DrovaneTools::TouchInput::TouchManagerSettings settings;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedTouchSource> source;
};

}  // namespace sy_test
