/*
 * Checks the menu manager against the UI layer: the blocker that catches touches, the invisible
 * mode that fades menus, and the layout applied at registration. Menus and their components are
 * prepared before the scene starts, because that is when the manager registers them. Screen and
 * Input are static, so the touch test sets the size and the source itself and resets the screen
 * when done.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "menu_fixture.h"
#include "toolkit/menu_manager/menu_visibility.h"

namespace MenuTests {
namespace {

TEST(MenuUi, TheBlockerIsATransparentTopMostCanvasThatCatchesEveryTouch) {
    engine::Screen::Reset();
    engine::Screen::SetSize(400, 800);
    MenuScene scene;
    auto touches = std::make_shared<engine::ScriptedTouchSource>();
    engine::Input::SetSource(touches);
    scene.Start();

    engine::SceneObject* blocker = scene.manager->Blocker();
    auto* canvas = blocker->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 999999);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
    auto* image = blocker->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(image->raycastTarget);

    struct Probe {
        bool blocked;
        engine::Vector2 at;
    };
    // The corner points lie within 3 units of the edges, so a blocker smaller than the 400 by 800
    // screen would fail. Block runs three times in a row, and a single Unblock(true) must still
    // free the last point, so the flag has to clear the whole count.
    for (const Probe& p : {Probe{false, {200, 400}}, Probe{true, {200, 400}}, Probe{true, {2, 797}},
                           Probe{true, {398, 3}}, Probe{false, {2, 797}}}) {
        SCOPED_TRACE(testing::Message()
                     << (p.blocked ? "blocked" : "free") << " at " << p.at.x << "," << p.at.y);
        if (p.blocked)
            scene.manager->Block();
        else
            scene.manager->Unblock(true);
        // One frame lets the event system see the touch, and two more after Up let it end before
        // the next point.
        touches->Down(0, p.at);
        scene.Frames(1, 1.0f / 60);
        EXPECT_EQ(engine::EventSystem::Of(scene.world).IsPointerOverObject(0), p.blocked);
        touches->Up(0, p.at);
        scene.Frames(2, 1.0f / 60);
    }
    engine::Screen::Reset();
}

// Both menus are in the invisible list and both have a group, but only the first names its group
// as the override.
TEST(MenuUi, InvisibleModeFadesTheOverrideGroupOnly) {
    MenuScene scene;
    ProbeMenu* withGroup = scene.AddMenu("WithGroup", true);
    engine::CanvasGroup* group = withGroup->sceneObject()->AddComponent<engine::CanvasGroup>();
    withGroup->basics.OverrideCanvasGroup = group;
    withGroup->sceneObject()->AddComponent<DrovaneTools::Menus::MenuVisibility>()->InInvisibleList = true;
    SecondProbe* without = scene.AddMenu<SecondProbe>("Without", true);
    engine::CanvasGroup* untouched = without->sceneObject()->AddComponent<engine::CanvasGroup>();
    without->sceneObject()->AddComponent<DrovaneTools::Menus::MenuVisibility>()->InInvisibleList = true;
    scene.Start();

    scene.manager->SetInvisibleMode(true);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(without->InvisibleMode());
    EXPECT_EQ(untouched->alpha, 1.0f) << "a group that is not the override group stays";
    scene.manager->SetInvisibleMode(false);
    EXPECT_EQ(group->alpha, 1.0f);

    // A value that neither mode writes. Applying the mode again would bring the alpha back to 1,
    // so a lasting 0.5 shows that the repeated write was skipped.
    group->alpha = 0.5f;
    scene.manager->SetInvisibleMode(false);
    EXPECT_EQ(group->alpha, 0.5f) << "writing the current mode touches no menu";
}

TEST(MenuUi, RegistrationCentresTheMenuAndPreparesItsCanvas) {
    MenuScene scene;
    ProbeMenu* menu = scene.AddMenu("Probe");
    auto* canvas = menu->sceneObject()->AddComponent<engine::Canvas>();
    auto* rect = menu->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Set before Start, so that registration has an offset to reset.
    rect->SetAnchoredPosition({30, -40});
    scene.Start();
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(canvas->additionalShaderChannels, 7);
}

}  // namespace
}  // namespace MenuTests
