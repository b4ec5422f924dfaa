/*
 * Checks how the manager switches between managed cameras. Transition makes its target the current
 * camera at once, by swapping active states and priorities, and hands the blend style and time to
 * the brain, which then moves the main camera over the following frames. The manager's transition
 * runs its own progression beside that blend and calls the callback at the end. The tests
 * therefore look at the state right after the call, then advance the frames and compare position,
 * progression and the number of callbacks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "camera_manager_fixture.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace DrovaneTools::Cameras {
namespace {

using UpdateType = Transition::UpdateDurationTypes;

TEST_F(CameraManagerTest, ManagedCamerasRegisterInactiveAndAreFoundByNameOrIndex) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 5.0f);
    ManagedVirtualCamera* b2 = Managed("B", 9.0f);
    ASSERT_EQ(manager->ManagedCameras().size(), 3u);
    for (ManagedCamera* c : {static_cast<ManagedCamera*>(a), static_cast<ManagedCamera*>(b)}) {
        EXPECT_FALSE(c->sceneObject()->activeSelf());
        EXPECT_FALSE(c->activate);
        EXPECT_EQ(c->VirtualCamera()->priority, -1);
    }
    EXPECT_EQ(a->SingleVirtualCamera(), a->VirtualCamera());
    EXPECT_EQ(manager->GetManagedCamera("B"), b2);  // the last of that name
    // Indices follow the order of registration, from zero: A, B, then the second B.
    EXPECT_EQ(manager->GetManagedCamera(1), b);

    // The capture starts after the successful lookups, so the list below holds just the three
    // failures, in the order they were made. Index 3 is the first one past the end.
    engine::LogCapture log;
    EXPECT_EQ(manager->GetManagedCamera("Nope"), nullptr);
    EXPECT_EQ(manager->GetManagedCamera(3), nullptr);
    EXPECT_EQ(manager->GetManagedCamera(-1), nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Unable to find camera Nope!", "Unable to find camera at index 3!",
                                        "Unable to find camera at index -1!"}));

    // Destroying a camera's object also takes it off the manager's list, and the later entries
    // move down: index 1 now gives the second B.
    world.Destroy(b->sceneObject());
    Run(1);
    EXPECT_EQ(manager->ManagedCameras().size(), 2u);
    EXPECT_EQ(manager->GetManagedCamera(1), b2);
}

TEST_F(CameraManagerTest, FirstTransitionCallsBackAtOnceAndTheSameCameraDoesNothing) {
    ManagedVirtualCamera* a = Managed("A", 3.0f);
    int calls = 0;
    // With no current camera there is nothing to blend from, so the one-second duration is not
    // waited out and the callback runs inside this call.
    a->Transition(1.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->CurrentManagedCamera(), a);
    EXPECT_TRUE(a->sceneObject()->activeSelf());
    EXPECT_EQ(a->VirtualCamera()->priority, 1);
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->progression, 1.0f);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 3.0f);  // the first camera cuts in

    // The target is already current, so both requests are dropped along with their callbacks. The
    // 40 frames, 2 s, would show a callback that was merely delayed.
    a->Transition(1.0f, [&] { ++calls; });
    a->Transition([&] { ++calls; });
    Run(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraManagerTest, TransitionSwapsPrioritiesBlendsAndCallsBackWhenTheTimeHasPassed) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    a->Transition();
    // One frame lets the brain take up A, so that the switch to B has a position to blend from.
    Run(1);
    int calls = 0;
    b->Transition(1.0f, BlendStyle::EaseInOut, [&] { ++calls; });
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    EXPECT_EQ(a->VirtualCamera()->priority, -1);
    EXPECT_EQ(b->VirtualCamera()->priority, 1);
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 1.0f);
    Run(10);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);  // ease-in-out at half time: half way
    EXPECT_NEAR(manager->CurrentTransition()->progression, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 0);
    // The second ten frames complete the 1 s, and the callback must come with the frame that ends
    // it.
    Run(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->progression, 1.0f);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(CameraManagerTest, CallbackTimeIsUnscaled) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    a->Transition();
    // With a scale of zero, scaled time stands still, so the callback can arrive only if the
    // transition counts unscaled time.
    engine::Time::SetTimeScale(0.0f);
    bool done = false;
    b->Transition(0.5f, [&] { done = true; });
    // Eleven frames are 0.55 s, one frame more than the 0.5 s requested.
    Run(11);
    EXPECT_TRUE(done);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    // The time scale is static and would otherwise stay at zero for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraManagerTest, CustomCurveTransitionFollowsTheCurve) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    a->Transition();
    Run(1);
    engine::AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    // The curve is at 0.9 at half time, so the camera must stand at 0.9 × 10 = 9 after ten frames.
    // The built-in ease would give 5 there and fail.
    curve.AddKey(0.5f, 0.9f);
    curve.AddKey(1.0f, 1.0f);
    b->Transition(1.0f, curve);
    EXPECT_EQ(brain->defaultBlend.style, engine::BlendStyle::Custom);
    Run(10);
    EXPECT_NEAR(X(), 9.0f, 1e-3f);
}

TEST_F(CameraManagerTest, ANewTransitionKillsTheRunningOneWithoutItsCallback) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    ManagedVirtualCamera* c = Managed("C", 20.0f);
    a->Transition();
    int bCalls = 0, cCalls = 0;
    b->Transition(1.0f, [&] { ++bCalls; });
    // A quarter of a second into the blend to B, so its callback is still pending when C takes
    // over.
    Run(5);
    c->Transition(1.0f, [&] { ++cCalls; });
    EXPECT_FALSE(b->sceneObject()->activeSelf());
    // Two seconds cover the full length of both transitions, so a callback of B that survived
    // would have been counted.
    Run(40);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(cCalls, 1);
    EXPECT_EQ(manager->CurrentManagedCamera(), c);
}

TEST_F(CameraManagerTest, TransitionStartedFromAnImmediateCallbackWins) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    // The callback runs while the call on A is still in progress. When control returns to that
    // outer call, it must not put A back over the transition to B.
    a->Transition([&] { b->Transition(0.5f); });
    EXPECT_EQ(manager->CurrentManagedCamera(), b);
    EXPECT_EQ(b->VirtualCamera()->priority, 1);
    EXPECT_EQ(a->VirtualCamera()->priority, -1);
    Run(20);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST(CameraManagerDurationTest, UpdateDurationKeepsTheProgressFractionWhenItApplies) {
    constexpr float kStep = 0.05f;
    struct Case {
        UpdateType type;
        float newDuration;
        bool applies;
    };
    // 0.5 s into a 2 s blend: 1.5 s remain.
    const std::vector<Case> cases = {
        {UpdateType::Both, 4.0f, true},     {UpdateType::Both, 1.0f, true},
        {UpdateType::Shorter, 1.0f, true},  {UpdateType::Shorter, 1.5f, true},
        {UpdateType::Shorter, 3.0f, false}, {UpdateType::Longer, 3.0f, true},
        {UpdateType::Longer, 1.0f, false},
    };
    for (const Case& k : cases) {
        // Packs type and duration into one number for the failure message: the type times 100,
        // plus the duration in tenths of a second, so 3 s adds 30.
        SCOPED_TRACE(static_cast<int>(k.type) * 100 + static_cast<int>(k.newDuration * 10));
        // A world of its own for each case, so that no camera, transition or changed duration
        // carries over.
        engine::World w;
        engine::SceneObject* cam = w.CreateObject("Main Camera");
        cam->AddComponent<engine::Camera>();
        auto* br = cam->AddComponent<engine::CameraBrain>();
        auto* mgr = cam->AddComponent<CameraManager>();
        auto make = [&](float x) {
            engine::SceneObject* o = w.CreateObject("cam");
            o->transform()->SetPosition({x, 0.0f, 0.0f});
            o->AddComponent<engine::VirtualCamera>();
            return o->AddComponent<ManagedVirtualCamera>();
        };
        // The first camera cuts in and needs one tick to be live; without it the next transition
        // would have no blend to measure.
        make(0.0f)->Transition();
        w.Tick(kStep);
        bool done = false;
        make(10.0f)->Transition(2.0f, BlendStyle::Linear, [&] { done = true; });
        for (int i = 0; i < 10; ++i)
            w.Tick(kStep);
        ASSERT_NE(br->ActiveBlend(), nullptr);
        EXPECT_NEAR(br->ActiveBlend()->timeInBlend, 0.5f, 1e-4f);
        mgr->UpdateCurrentTransitionDuration(k.newDuration, k.type);
        // A rejected request must leave the original 2 s in force.
        const float duration = k.applies ? k.newDuration : 2.0f;
        EXPECT_FLOAT_EQ(br->ActiveBlend()->duration, duration);
        // Progress is 0.5 s of 2 s, or 0.25, and must survive the change. Stretching to 4 s thus
        // puts the blend 1 s in, with 3 s left.
        EXPECT_NEAR(br->ActiveBlend()->Progress(), 0.25f, 1e-4f);
        // The rest of the blend, and the callback with its end.
        const int remaining = static_cast<int>(duration * 0.75f / kStep + 0.5f);
        // Stops two ticks short of the expected end, where the callback must not have fired, and
        // then goes two ticks past it, which leaves room for rounding. For 4 s the rest is 0.75 ×
        // 4 / 0.05 = 60 ticks, so the checks come after 58 and 62.
        for (int i = 0; i < remaining - 2; ++i)
            w.Tick(kStep);
        EXPECT_FALSE(done);
        for (int i = 0; i < 4; ++i)
            w.Tick(kStep);
        EXPECT_TRUE(done);
        EXPECT_NEAR(cam->transform()->position().x, 10.0f, 1e-4f);
    }
}

TEST_F(CameraManagerTest, UpdateDurationWithNoBlendRunningChangesNothing) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    manager->UpdateCurrentTransitionDuration(3.0f, UpdateType::Both);  // no transition yet
    a->Transition();
    Run(1);
    // The first camera cut in without a blend, so there is nothing to stretch, and the transition
    // keeps the 0.5 s it got by default instead of taking 3 s.
    manager->UpdateCurrentTransitionDuration(3.0f, UpdateType::Both);
    EXPECT_EQ(brain->ActiveBlend(), nullptr);
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 0.5f);
}

TEST_F(CameraManagerTest, SpeedGivesTheDurationFromTheDistanceCappedByTheMaximum) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 12.0f);
    a->Transition();
    Run(1);  // the rendering camera now stands at x = 0
    // The distance of 12 at speed 4 takes 3 s; the next call limits that to its maximum of 1.5 s.
    EXPECT_FLOAT_EQ(manager->DurationFromSpeed(b, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(manager->DurationFromSpeed(b, 4.0f, 1.5f), 1.5f);
    // 12 / 8 = 1.5 s, which must reach both the transition and the brain's blend, or the callback
    // and the camera would finish at different times.
    b->TransitionBySpeed(8.0f, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 1.5f);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 1.5f);

    engine::LogCapture log;
    // A speed of zero gives no usable quotient, so the result is a duration of zero and one logged
    // error.
    EXPECT_FLOAT_EQ(manager->DurationFromSpeed(a, 0.0f), 0.0f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(CameraManagerTest, ActivateAndDeactivateFollowTheFlags) {
    struct Case {
        bool stayActivate;
        bool activeAfterDeactivate;
    };
    // stayActivate keeps the scene object active through Deactivate, while the activate flag is
    // cleared in both cases.
    for (const Case& k : {Case{false, false}, Case{true, true}}) {
        engine::SceneObject* o = world.CreateObject("cam");
        o->AddComponent<engine::VirtualCamera>();
        auto* c = o->AddComponent<ManagedVirtualCamera>();
        c->stayActivate = k.stayActivate;
        c->Activate(false);
        EXPECT_TRUE(o->activeSelf());
        EXPECT_TRUE(c->activate);
        c->Deactivate();
        EXPECT_EQ(o->activeSelf(), k.activeAfterDeactivate);
        EXPECT_FALSE(c->activate);
        // Switched off by hand so that the second Activate has an inactive object to bring back,
        // even in the case where Deactivate left it on.
        o->SetActive(false);
        c->Activate(false);  // not active before: the object comes back
        EXPECT_TRUE(o->activeSelf());
    }
}

TEST_F(CameraManagerTest, KillCallsTheCallbackOnlyWhenAskedAndOnlyOnce) {
    ManagedVirtualCamera* a = Managed("A", 0.0f);
    ManagedVirtualCamera* b = Managed("B", 10.0f);
    a->Transition();
    int calls = 0;
    b->Transition(1.0f, [&] { ++calls; });
    Run(4);
    Transition* playing = manager->CurrentTransition();
    playing->Kill(true);
    // The first Kill has used up the callback, so repeating it must not raise the count to 2.
    playing->Kill(true);
    EXPECT_EQ(calls, 1);
    Run(40);  // the stopped routine never calls again
    EXPECT_EQ(calls, 1);
    // Kill stops the transition where it stands, 0.2 s into 1 s, and does not push its progression
    // to the end even though the callback ran.
    EXPECT_LT(playing->progression, 1.0f);
}

}  // namespace
}  // namespace DrovaneTools::Cameras
