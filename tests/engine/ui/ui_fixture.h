/*
 * Gives UI tests a fresh world, a screen of known size and touches played from a script. Screen
 * and input source are set through static calls, so the constructor sets them up for each test and
 * the destructor resets the screen. Tests build canvases and rectangles with the helpers, advance
 * time with world ticks and compare rectangles within a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

// One frame at 60 frames per second.
constexpr float kUiDt = 1.0f / 60;

// A world with a screen of a known size and scripted fingers.
class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int width = 400, int height = 300) {
        Screen::Reset();
        // The size is set before the world exists, so canvases made in it find the right screen.
        Screen::SetSize(width, height);
        NewWorld();
    }
    void NewWorld() {
        // Destroys the old world first. Assigning the new one directly would have both alive for a
        // moment.
        world.reset();
        world = std::make_unique<World>();
        touches = std::make_shared<ScriptedTouchSource>();
        Input::SetSource(touches);
    }
    ~UiTest() override {
        // The world goes while the screen still has the test's size.
        world.reset();
        Screen::Reset();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr) {
        SceneObject* o = world->CreateObject(name, parent);
        Canvas* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A rectangle under `parent` (an object with a RectTransform).
    RectTransform* MakeRect(const std::string& name, SceneObject* parent, Vector2 anchorMin,
                            Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        // A null parent makes a root object.
        SceneObject* o = world->CreateObject(name, parent ? parent->transform() : nullptr);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        // Set last, so this value stands whatever the setters above do to the position.
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // A centred rectangle of the given size at a screen position (canvas at scale 1).
    RectTransform* MakeBox(const std::string& name, SceneObject* parent, Vector2 center, Vector2 size) {
        // Anchored to the parent's lower-left corner, so the centre is a screen position only
        // under a parent whose corner is at the screen's origin.
        return MakeRect(name, parent, Vector2::zero, Vector2::zero, {0.5f, 0.5f}, center, size);
    }

    UiSystem& ui() { return UiSystem::Of(*world); }

    void Tap(int finger, Vector2 down, Vector2 up) {
        touches->Down(finger, down);
        world->Tick(kUiDt);
        // A tap without movement sends no move event and takes one frame less.
        if (up.x != down.x || up.y != down.y) {
            touches->Move(finger, up);
            world->Tick(kUiDt);
        }
        touches->Up(finger, up);
        world->Tick(kUiDt);
        // Gives effects that come a frame after the release time to happen before the caller
        // checks them.
        world->Tick(kUiDt);
    }

    std::unique_ptr<World> world;
    // Shared with the input system, so the test can go on scripting fingers after handing the
    // source over.
    std::shared_ptr<ScriptedTouchSource> touches;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << actual << " vs " << expected;
}

}  // namespace engine::test
