/*
 * Builds the registered CameraExample scene in a fresh world, presses its canvas buttons, and
 * checks which camera the manager has chosen and what the brain is showing. SetUp finds both
 * objects and runs the first ticks. After that, a click changes the manager's current camera at
 * once, while the brain's blend moves on only as Run ticks the world. Tests can therefore read the
 * chosen camera right after a click, but must run enough time before they check a blend's progress
 * or its end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/vcam/camera_brain.h"
#include "examples/example_scene.h"
#include "toolkit/camera_manager/camera_manager.h"

namespace {

using DrovaneTools::Cameras::CameraManager;

class CameraExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const DrovaneTools::Examples::ExampleScene* scene =
            DrovaneTools::Examples::FindExampleScene("CameraExample");
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->build(world));
        manager = world.FindFirstObjectOfType<CameraManager>();
        brain = world.FindFirstObjectOfType<engine::CameraBrain>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(brain, nullptr);
        Run(0.2f);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole tick, so a float quotient just under an integer
        // loses no step: 0.75 s gives 15 ticks and 1.3 s gives 26.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i)
            world.Tick(0.05f);
    }
    void Click(const std::string& label) {
        engine::SceneObject* canvas = world.FindObject("Canvas");
        // A failed ASSERT returns from this helper alone; the calling test carries on as if the
        // click had happened.
        ASSERT_NE(canvas, nullptr);
        engine::Transform* t = canvas->transform()->Find(label);
        ASSERT_NE(t, nullptr) << label;
        t->sceneObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string Current() const {
        return manager->CurrentManagedCamera() ? manager->CurrentManagedCamera()->sceneObject()->GetName()
                                               : "";
    }

    engine::World world;
    CameraManager* manager = nullptr;
    engine::CameraBrain* brain = nullptr;
};

TEST_F(CameraExampleTest, FourManagedCamerasOfDifferentKindsStartingOnTheFollowCamera) {
    ASSERT_EQ(manager->ManagedCameras().size(), 4u);
    std::set<std::type_index> kinds;
    for (const auto& c : manager->ManagedCameras()) {
        // typeid on a reference to a polymorphic object gives its real class. Applied to the
        // pointer it would give one pointer type for all four cameras.
        const engine::VirtualCameraBase& wrapped = *c->VirtualCamera();
        kinds.insert(typeid(wrapped));
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(Current(), "Follow");
    EXPECT_EQ(brain->ActiveCamera(), manager->CurrentManagedCamera()->VirtualCamera());
}

TEST_F(CameraExampleTest, ButtonsTransitionWithTheAuthoredDefaultAndWithEachStyle) {
    Click("Orbit");
    EXPECT_EQ(Current(), "Orbit");
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 1.2f);  // the example's transition asset
    // Has to outlast the 1.2 s blend: 26 ticks against the 24 it needs.
    Run(1.3f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveCamera(), manager->CurrentManagedCamera()->VirtualCamera());

    Click("Linear");  // on to the next camera, the clear shot
    EXPECT_EQ(Current(), "Clear Shot");
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::Linear);
    // Progress near 0.5 after 0.75 s means a blend of about 1.5 s. The 0.05 tolerance is then
    // 0.075 s, or one and a half ticks.
    Run(0.75f);
    ASSERT_NE(brain->ActiveBlend(), nullptr);
    EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.5f, 0.05f);

    Click("By speed");
    EXPECT_EQ(Current(), "Tour");
    EXPECT_LE(manager->CurrentTransition()->Duration(), 4.0f);
    EXPECT_GT(manager->CurrentTransition()->Duration(), 0.0f);
}

TEST_F(CameraExampleTest, ShakeButtonsPlayAndStopTheShakes) {
    Click("Bump");
    Click("Rumble");
    Run(0.1f);
    EXPECT_EQ(manager->Shakes().size(), 2u);
    Click("Stop");
    Run(1.3f);
    EXPECT_TRUE(manager->Shakes().empty());
}

}  // namespace
