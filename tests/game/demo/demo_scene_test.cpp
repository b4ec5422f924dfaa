/*
 * Builds the demo scene into an empty world on a simulated phone screen and checks what it
 * renders, where its banner sits and how its character answers the joystick. Touches come from a
 * scripted source and frames go to a null renderer, so no device is needed. Each test builds the
 * scene itself and then ticks, because the render frame, the layout and the movement are read
 * after frames have run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/demo/demo_scene.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard::Demo {
namespace {

using namespace engine;

class DemoSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(540, 1170);
        // In y-up pixels the area runs from 40 to 1120, which leaves 50 of the 1170 free at the
        // top and 40 at the bottom.
        Screen::SetSafeArea({0, 40, 540, 1080});  // a notch at the top, a bar at the bottom
        world_ = std::make_unique<World>();
        touches_ = std::make_shared<ScriptedTouchSource>();
        Input::SetSource(touches_);
        RenderSystem::SetRenderer(&renderer_);
    }
    void TearDown() override {
        // The render system holds a plain pointer to renderer_, a member of this fixture, so it
        // must let go before the fixture is destroyed.
        RenderSystem::SetRenderer(nullptr);
        world_.reset();
        Screen::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Tick(1.0f / 60.0f);
    }

    NullRenderer renderer_;
    std::unique_ptr<World> world_;
    std::shared_ptr<ScriptedTouchSource> touches_;
};

TEST_F(DemoSceneTest, BuildsOnlyIntoAWorldWithoutACamera) {
    ASSERT_TRUE(BuildDemoSceneIfEmpty(*world_));
    // The camera made by the first call is what makes the second one refuse, so the scene is never
    // doubled.
    EXPECT_FALSE(BuildDemoSceneIfEmpty(*world_));
    Frames(2);
    const RenderFrame& frame = RenderSystem::Of(*world_).frame();
    ASSERT_EQ(frame.views.size(), 1u);
    EXPECT_GE(frame.views[0].opaque.size(), 6u);       // ground, crates, character
    EXPECT_EQ(frame.views[0].transparent.size(), 1u);  // the roof
    EXPECT_EQ(frame.views[0].shadows.size(), 1u);
    ASSERT_NE(frame.overlay, nullptr);
    EXPECT_FALSE(frame.overlay->empty());
}

TEST_F(DemoSceneTest, BannerStaysInsideTheSafeArea) {
    ASSERT_TRUE(BuildDemoSceneIfEmpty(*world_));
    Frames(1);
    SceneObject* banner = world_->FindObject("Banner");
    ASSERT_NE(banner, nullptr);
    const Rect r = banner->GetComponent<RectTransform>()->WorldRect();
    const Rect safe = Screen::safeArea();
    EXPECT_GE(r.xMin(), safe.xMin());
    EXPECT_LE(r.xMax(), safe.xMax());
    EXPECT_LE(r.yMax(), safe.yMax());
    // The safe area ends at 1120, so the banner's lower edge must be above 920.
    EXPECT_GT(r.yMin(), safe.yMax() - 200.0f);  // at the top
}

TEST_F(DemoSceneTest, DraggingTheJoystickUpWalksTheCharacterAwayFromTheCamera) {
    ASSERT_TRUE(BuildDemoSceneIfEmpty(*world_));
    Frames(2);
    SceneObject* hero = world_->FindObject("Character");
    auto* stick = world_->FindFirstObjectOfType<DrovaneTools::VirtualJoysticks::VirtualJoystick>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(stick, nullptr);
    const Vector3 start = hero->transform()->position();
    // The stick's transform position serves directly as a touch position, so the finger lands on
    // its centre.
    const Vector2 rest{stick->transform()->position().x, stick->transform()->position().y};

    touches_->Down(0, rest);
    // The press gets a frame of its own, so the stick sees the touch begin at its centre before
    // the finger moves.
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // The finger climbs 12 pixels a frame and ends 120 above the centre.
        touches_->Move(0, rest + Vector2(0, 12.0f * float(i)));
        Frames(1);
    }
    // Half a second with the finger held still: the stick has to keep its direction without new
    // movement.
    Frames(30);
    const Vector3 moved = hero->transform()->position();
    EXPECT_GT(moved.z - start.z, 1.0f);
    EXPECT_NEAR(moved.x, start.x, 0.2f);
    // It faces where it walks.
    EXPECT_GT(Vector3::Dot(hero->transform()->forward(), Vector3::forward), 0.95f);

    touches_->Up(0, rest + Vector2(0, 120));
    // A few frames let the release take effect. From then on the position must stay exactly equal,
    // so even a slow drift fails.
    Frames(3);
    const Vector3 stopped = hero->transform()->position();
    Frames(10);
    EXPECT_EQ(hero->transform()->position(), stopped);
}

}  // namespace
}  // namespace StorageYard::Demo
