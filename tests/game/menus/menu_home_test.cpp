/*
 * Checks that the home menu's movement hint fades out at the first touch and is not replayed by a
 * held or later one. HomeScene wires a hint with a 0.3 s fade into the menu and replaces the input
 * source with a scripted one, so a test can press and lift fingers between frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/menus/menu_home.h"
#include "toolkit/tween_animations/do_fade.h"

namespace {

using StorageYard::Menus::MenuHome;

struct HomeScene {
    engine::World world;
    std::shared_ptr<engine::ScriptedTouchSource> touches = std::make_shared<engine::ScriptedTouchSource>();
    MenuHome* home = nullptr;
    engine::CanvasGroup* hint = nullptr;
    DrovaneTools::TweenAnimations::DOFade* fade = nullptr;

    HomeScene() {
        // The source is shared with the input system, so what a test does to touches is what the
        // menu reads.
        engine::Input::SetSource(touches);
        engine::SceneObject* object = world.CreateObject("MenuHome");
        object->AddComponent<engine::Canvas>();
        engine::SceneObject* hintObject = world.CreateObject("MoveHint", object->transform());
        hint = hintObject->AddComponent<engine::CanvasGroup>();
        fade = hintObject->AddComponent<DrovaneTools::TweenAnimations::DOFade>();
        fade->startAlpha = 1.0f;
        fade->endAlpha = 0.0f;
        fade->duration = 0.3f;
        home = object->AddComponent<MenuHome>();
        // The menu gets its fade before Initialize and the first tick.
        home->moveFtueHide = fade;
        home->basics.ShowAtStart = true;
        home->Initialize();
        world.Tick(0.02f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(0.05f);
    }
};

TEST(MenuHome, TheHintFadesOnceAtTheFirstTouch) {
    HomeScene s;
    s.Frames(5);
    EXPECT_FLOAT_EQ(s.hint->alpha, 1.0f) << "no touch yet";
    EXPECT_FALSE(s.home->MoveFtueHidden());

    s.touches->Down(0, {100, 100});
    s.Frames(1);
    EXPECT_TRUE(s.home->MoveFtueHidden());
    // Keeps the handle of the running tween; a replay would leave a different one in the
    // component, which the comparisons below would catch.
    const engine::Tween first = s.fade->tweener;
    EXPECT_TRUE(first.IsActive());
    s.Frames(3);  // held over several frames
    EXPECT_TRUE(s.fade->tweener == first) << "held down over frames: played once";
    s.touches->Up(0, {100, 100});
    // Eight frames of 0.05 s since the press make 0.4 s, longer than the 0.3 s fade.
    s.Frames(4);
    EXPECT_FLOAT_EQ(s.hint->alpha, 0.0f);

    s.touches->Down(1, {50, 50});  // a later touch does nothing
    s.Frames(2);
    EXPECT_FLOAT_EQ(s.hint->alpha, 0.0f);
    EXPECT_TRUE(s.fade->tweener == first);
}

TEST(MenuHome, InstanceIsTheLatestHome) {
    HomeScene s;
    EXPECT_EQ(MenuHome::Instance(), s.home);
}

}  // namespace
