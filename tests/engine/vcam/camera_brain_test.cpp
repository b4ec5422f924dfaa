/*
 * Checks which virtual camera the brain shows and where the main camera stands while it blends
 * from one to another. Cameras made by Fixed differ only in x, so a single coordinate tells which
 * view is shown or how far a blend has come. Tests change a priority, a target or a state, run a
 * number of fixed steps, and compare the result with a position worked out by hand. The later
 * tests cover cameras that choose, mix or orbit by themselves; the brain treats such a camera as
 * one candidate and leaves its children to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/vcam/blend_list_camera.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/clear_shot_camera.h"
#include "engine/vcam/free_look_camera.h"
#include "engine/vcam/mixing_camera.h"
#include "engine/vcam/state_driven_camera.h"
#include "engine/vcam/virtual_camera.h"

namespace engine {
namespace {

// Twenty steps make one second. The step counts and blend weights in the tests are built on this,
// so a different step changes the expected positions.
constexpr float kStep = 0.05f;

class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        SceneObject* o = world.CreateObject("Main Camera");
        o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
        // A linear blend of 1 s moves the weight by 0.05 each step, which keeps the positions
        // during a blend easy to work out. Tests that need an immediate change set the style to
        // Cut.
        brain->defaultBlend = {BlendStyle::Linear, 1.0f, {}};
    }
    // A camera standing still at x on the ground line, looking along +z.
    VirtualCamera* Fixed(const std::string& name, float x, int priority, Transform* parent = nullptr) {
        // With a parent given, the camera becomes a child of a list, clear shot, mixing or
        // state-driven camera. The order of creation matters there, as weights and the fallback
        // camera go by child order.
        SceneObject* o = world.CreateObject(name, parent);
        o->transform()->SetPosition({x, 0.0f, 0.0f});
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Tick(kStep);
    }
    float X() const { return brain->transform()->position().x; }

    World world;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityLiveCameraWinsAndFirstOneCutsIn) {
    brain->defaultBlend.style = BlendStyle::Cut;
    VirtualCamera* a = Fixed("a", 1.0f, 5);
    VirtualCamera* b = Fixed("b", 2.0f, 7);
    VirtualCamera* c = Fixed("c", 3.0f, 6);
    Run(1);
    EXPECT_EQ(brain->ActiveCamera(), b);
    EXPECT_FLOAT_EQ(X(), 2.0f);

    b->sceneObject()->SetActive(false);  // not live: the next best takes over
    Run(1);
    EXPECT_EQ(brain->ActiveCamera(), c);
    // Disabling the component takes a camera out just as deactivating its object does.
    c->SetEnabled(false);
    Run(1);
    EXPECT_EQ(brain->ActiveCamera(), a);
    // c stays disabled, so the choice is between a at -1 and b, which is back with its priority of
    // 7.
    a->priority = -1;
    b->sceneObject()->SetActive(true);
    Run(1);
    EXPECT_EQ(brain->ActiveCamera(), b);
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST(CameraBrainBlendTest, EachStyleReachesItsWeightAtHalfTime) {
    struct Case {
        BlendStyle style;
        float low, high;  // bounds of the incoming weight at half time
    };
    // The key at 0.5 lies exactly where the test samples the blend, so the expected weight is 0.8
    // whatever the curve does between its keys.
    AnimationCurve custom;
    custom.AddKey(0.0f, 0.0f);
    custom.AddKey(0.5f, 0.8f);
    custom.AddKey(1.0f, 1.0f);
    const std::vector<Case> cases = {
        {BlendStyle::Cut, 1.0f, 1.0f},       {BlendStyle::Linear, 0.5f, 0.5f},
        {BlendStyle::EaseInOut, 0.5f, 0.5f}, {BlendStyle::EaseIn, 0.2f, 0.45f},
        {BlendStyle::EaseOut, 0.55f, 0.8f},  {BlendStyle::HardIn, 0.05f, 0.2f},
        {BlendStyle::HardOut, 0.8f, 0.95f},  {BlendStyle::Custom, 0.8f, 0.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.style));
        // Each case gets its own world, so no camera or running blend carries over from the style
        // before.
        World w;
        SceneObject* o = w.CreateObject("Main Camera");
        o->AddComponent<Camera>();
        auto* br = o->AddComponent<CameraBrain>();
        br->defaultBlend = {k.style, 1.0f, k.style == BlendStyle::Custom ? custom : AnimationCurve{}};
        auto make = [&](float x, int priority) {
            SceneObject* c = w.CreateObject("cam");
            c->transform()->SetPosition({x, 0.0f, 0.0f});
            auto* v = c->AddComponent<VirtualCamera>();
            v->priority = priority;
            return v;
        };
        make(0.0f, 1);
        VirtualCamera* b = make(10.0f, 0);
        // The first tick makes the camera at 0 the current one. Without it, the camera at 10 would
        // be the first ever shown and there would be nothing to blend from.
        w.Tick(kStep);
        b->priority = 2;
        for (int i = 0; i < 10; ++i)
            w.Tick(kStep);  // half of the 1 s blend
        // The outgoing camera is at 0 and the incoming one at 10, so x is ten times the incoming
        // weight. A weight of 0.8 puts the camera at 8.
        const float x = o->transform()->position().x;
        EXPECT_GE(x, 10.0f * k.low - 1e-3f);
        EXPECT_LE(x, 10.0f * k.high + 1e-3f);
        for (int i = 0; i < 10; ++i)
            w.Tick(kStep);
        EXPECT_NEAR(o->transform()->position().x, 10.0f, 1e-4f);
        EXPECT_FALSE(br->IsBlending());
    }
}

TEST_F(CameraBrainTest, FrameStackHoldsTheRunningBlendAndItsDurationCanChange) {
    Fixed("a", 0.0f, 1);
    VirtualCamera* b = Fixed("b", 10.0f, 0);
    Run(1);
    EXPECT_EQ(brain->ActiveBlend(), nullptr);
    b->priority = 2;
    Run(5);  // a quarter second into the 1 s blend
    CameraBlend* blend = brain->ActiveBlend();
    ASSERT_NE(blend, nullptr);
    // ActiveBlend returns the blend inside the front frame and not a copy, so the writes below
    // steer the blend that is running.
    EXPECT_EQ(blend, &brain->FrameStack().front().blend);
    EXPECT_NEAR(blend->timeInBlend, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(blend->duration, 1.0f);
    blend->duration = 2.0f;
    blend->timeInBlend = 0.5f;
    Run(10);  // one more half second: 1 s of 2
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // Twenty steps cover the second that is left; one more allows for rounding in the summed time.
    Run(21);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    EXPECT_EQ(brain->ActiveBlend(), nullptr);
}

TEST_F(CameraBrainTest, ChangeDuringABlendStartsFromTheViewOnScreen) {
    Fixed("a", 0.0f, 1);
    VirtualCamera* b = Fixed("b", 10.0f, 0);
    VirtualCamera* c = Fixed("c", -10.0f, 0);
    Run(1);
    b->priority = 2;
    Run(10);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    c->priority = 3;
    Run(1);
    // One step of the new blend away from 5, not a jump back to a or on to b.
    EXPECT_NEAR(X(), 5.0f + (-10.0f - 5.0f) * kStep, 1e-3f);
}

TEST_F(CameraBrainTest, SourceDestroyedMidBlendLeavesItsLastView) {
    VirtualCamera* a = Fixed("a", 0.0f, 1);
    VirtualCamera* b = Fixed("b", 10.0f, 2);
    Run(1);
    a->priority = 3;
    Run(10);  // b → a half done: x = 5
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    b->transform()->SetPosition({20.0f, 0.0f, 0.0f});  // the source moves on during the blend
    Run(1);
    // The source is read anew each frame: with a at 0 and a weight of 0.55, b's new position
    // counts for 0.45 * 20 = 9.
    EXPECT_NEAR(X(), 20.0f * (1.0f - 0.55f), 1e-3f);
    world.Destroy(b->sceneObject());
    Run(2);  // gone after the first of these frames
    // The second frame runs without the source object, and the blend goes on from its last
    // position: 0.35 * 20 = 7. Dropping the source would put x at 0 at once.
    EXPECT_NEAR(X(), 20.0f * (1.0f - 0.65f), 1e-3f);
}

TEST_F(CameraBrainTest, PlainCameraFollowsWithDampingAndLooksAtItsTarget) {
    SceneObject* target = world.CreateObject("target");
    VirtualCamera* v = Fixed("v", 0.0f, 1);
    v->follow = target->transform();
    v->lookAt = target->transform();
    v->followOffset = {0.0f, 0.0f, -5.0f};
    // Damping is set per axis, so one move of the target shows both an immediate and a delayed
    // response.
    v->damping = {0.0f, 0.0f, 1.0f};
    Run(1);  // the first update snaps
    EXPECT_NEAR(brain->transform()->position().z, -5.0f, 1e-4f);
    target->transform()->SetPosition({3.0f, 0.0f, 10.0f});
    Run(1);
    const Vector3 p = brain->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);  // no damping on x
    EXPECT_GT(p.z, -5.0f);          // damped on z: moving, not there
    EXPECT_LT(p.z, 0.0f);
    // Ten seconds are enough for the damped axis to settle at the target's z plus the offset: 10 -
    // 5 = 5. The target is then straight ahead, which makes forward +z.
    Run(200);
    EXPECT_NEAR(brain->transform()->position().z, 5.0f, 1e-3f);
    const Vector3 forward = brain->transform()->forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f);
}

TEST_F(CameraBrainTest, BlendListShowsEachChildForItsHoldThenStays) {
    SceneObject* list = world.CreateObject("list");
    auto* bl = list->AddComponent<BlendListCamera>();
    VirtualCamera* a = Fixed("a", 0.0f, 0, list->transform());
    VirtualCamera* b = Fixed("b", 10.0f, 0, list->transform());
    // Each entry holds a camera, its hold time in seconds and the blend that leads into it.
    bl->instructions = {{a, 0.5f, {}}, {b, 1.0f, {BlendStyle::Linear, 0.5f, {}}}};
    Run(1);
    EXPECT_EQ(brain->ActiveCamera(), bl);  // children are not the brain's
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Run(9);  // 0.5 s: the hold of a ends, b blends in over 0.5 s
    Run(5);
    EXPECT_EQ(bl->CurrentInstruction(), 1);
    // Five steps are 0.25 s, half of the 0.5 s blend. One step moves x by 10 * 0.05 / 0.5 = 1,
    // which is where the tolerance comes from.
    EXPECT_NEAR(X(), 5.0f, 1.01f);  // one step either way, by rounding of the hold
    Run(60);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    // The hold of b ran out long ago, so turning loop on moves to the first entry in the very next
    // frame.
    bl->loop = true;
    Run(1);
    EXPECT_EQ(bl->CurrentInstruction(), 0);
}

TEST_F(CameraBrainTest, ClearShotTakesTheBestChildWithAnUnblockedView) {
    SceneObject* target = world.CreateObject("target");
    target->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    target->AddComponent<BoxCollider>();  // the target's own collider never blocks
    SceneObject* shot = world.CreateObject("shot");
    auto* cs = shot->AddComponent<ClearShotCamera>();
    cs->lookAt = target->transform();
    // The brain keeps showing the same clear shot camera throughout, so a change of child uses
    // this blend and not the brain's. With Cut, x is 8 as soon as side takes over.
    cs->defaultBlend.style = BlendStyle::Cut;
    VirtualCamera* best = Fixed("best", 0.0f, 5, shot->transform());
    VirtualCamera* side = Fixed("side", 8.0f, 1, shot->transform());
    Run(1);
    EXPECT_EQ(cs->LiveChildCamera(), best);

    SceneObject* wall = world.CreateObject("wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    // The wall covers x -1 to 1 at z 5. The line from best runs along x 0 and hits it, while the
    // line from side passes z 5 at x 4 and stays clear.
    wall->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 0.5f};
    Run(2);
    EXPECT_EQ(cs->LiveChildCamera(), side);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    wall->SetActive(false);
    Run(2);
    EXPECT_EQ(cs->LiveChildCamera(), best);
}

TEST_F(CameraBrainTest, FreeLookOrbitsOnItsRigs) {
    SceneObject* target = world.CreateObject("target");
    target->transform()->SetPosition({1.0f, 0.0f, 1.0f});
    SceneObject* o = world.CreateObject("free");
    auto* fl = o->AddComponent<FreeLookCamera>();
    fl->follow = target->transform();
    // A rig is a height above the target and a distance from it. A y axis of 0 is the bottom rig,
    // 0.5 the middle and 1 the top; at 0.25, height and distance are halfway between bottom and
    // middle, 1 and 2.5, so z is 1 - 2.5 = -1.5. An x axis of 0 puts the camera on the -z side of
    // the target, and 90 on the +x side.
    fl->topRig = {4.0f, 1.0f};
    fl->middleRig = {2.0f, 3.0f};
    fl->bottomRig = {0.0f, 2.0f};
    struct Case {
        float x, y;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.5f, {1.0f, 2.0f, -2.0f}},
        {90.0f, 1.0f, {2.0f, 4.0f, 1.0f}},
        {180.0f, 0.0f, {1.0f, 0.0f, 3.0f}},
        {0.0f, 0.25f, {1.0f, 1.0f, -1.5f}},
    };
    for (const Case& k : cases) {
        fl->xAxisValue = k.x;
        fl->yAxisValue = k.y;
        Run(1);
        const Vector3 p = brain->transform()->position();
        EXPECT_NEAR(p.x, k.expected.x, 1e-4f) << k.x << " " << k.y;
        EXPECT_NEAR(p.y, k.expected.y, 1e-4f) << k.x << " " << k.y;
        EXPECT_NEAR(p.z, k.expected.z, 1e-4f) << k.x << " " << k.y;
        // Always facing the target.
        const Vector3 toTarget = (target->transform()->position() - p).normalized();
        EXPECT_NEAR(Vector3::Dot(brain->transform()->forward(), toTarget), 1.0f, 1e-4f);
    }
}

TEST_F(CameraBrainTest, MixingCameraIsTheWeightedMeanOfItsLiveChildren) {
    SceneObject* o = world.CreateObject("mix");
    auto* mix = o->AddComponent<MixingCamera>();
    Fixed("a", 0.0f, 0, o->transform());
    VirtualCamera* b = Fixed("b", 10.0f, 0, o->transform());
    Fixed("c", 40.0f, 0, o->transform());
    mix->weights = {1.0f, 3.0f};  // c has no weight
    Run(1);
    // (0 * 1 + 10 * 3) / 4 = 7.5.
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    // Weights go by child index. Index 2 is past the end of the list, so setting it extends the
    // list to c.
    mix->SetWeight(2, 4.0f);
    Run(1);
    EXPECT_NEAR(X(), (10.0f * 3.0f + 40.0f * 4.0f) / 8.0f, 1e-3f);
    b->sceneObject()->SetActive(false);
    Run(1);
    // An inactive child drops out of the sum and of the total weight, leaving 40 * 4 over 1 + 4.
    EXPECT_NEAR(X(), 160.0f / 5.0f, 1e-3f);
}

TEST_F(CameraBrainTest, StateDrivenCameraFollowsTheControllersState) {
    SceneObject* o = world.CreateObject("states");
    auto* anim = o->AddComponent<AnimationController>();
    anim->parameters = {{"State", AnimationController::ParameterType::Int, 0.0f, 0, false}};
    auto* sd = o->AddComponent<StateDrivenCamera>();
    sd->animatedTarget = anim;
    VirtualCamera* idle = Fixed("idle", 0.0f, 0, o->transform());
    VirtualCamera* run = Fixed("run", 10.0f, 0, o->transform());
    // The first number of an entry is compared with the controller's state, here driven by the
    // State parameter.
    sd->instructions = {{0, idle, {}}, {1, run, {BlendStyle::Linear, 1.0f, {}}}};
    Run(1);
    EXPECT_EQ(sd->LiveChildCamera(), idle);
    anim->SetInteger("State", 1);
    Run(10);
    // The live child is the camera being blended to, even though the view is only halfway there.
    EXPECT_EQ(sd->LiveChildCamera(), run);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    anim->SetInteger("State", 7);  // no instruction: the first child
    Run(1);
    EXPECT_EQ(sd->LiveChildCamera(), idle);
}

}  // namespace
}  // namespace engine
