#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/world.h"
#include "engine/scene/world_local.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

// What one world has seen; each world gets its own.
struct Seen {
    int triggers = 0;
    int routineFrames = 0;
    int listenerCalls = 0;
    float tweened = 0.0f;
};

// A static as game code declares one; each World has its own listeners.
WorldLocal<Event<>> g_onSomething;
WorldLocal<int> g_counter{7};

class Pad : public Component {
public:
    Seen* seen = nullptr;

protected:
    void OnTriggerEnter(Collider&) override { ++seen->triggers; }
};

Routine CountFrames(Seen* seen) {
    for (;;) {
        co_await Wait::NextFrame();
        ++seen->routineFrames;
    }
}

// A pad, a ball rolling into it (entering after about 0.1 s), a one-second tween, a routine and
// a finger source, all in `world`.
struct Yard {
    explicit Yard(World& w) : world(w) {
        World::CurrentScope current(world);
        SceneObject* pad = world.CreateObject("pad");
        pad->AddComponent<SphereCollider>()->isTrigger = true;
        auto* p = pad->AddComponent<Pad>();
        p->seen = &seen;
        p->StartRoutine(CountFrames(&seen));
        SceneObject* ball = world.CreateObject("ball");
        ball->transform()->SetPosition({-1.3f, 0, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->velocity = {2.0f, 0, 0};
        Tweens::To(&seen.tweened, 1.0f, 1.0f).SetEase(Ease::Linear).SetLink(pad);
        source = std::make_shared<ScriptedTouchSource>();
        Input::SetSource(source);
        g_onSomething.Add([this] { ++seen.listenerCalls; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(kStep);
    }

    World& world;
    Seen seen;
    std::shared_ptr<ScriptedTouchSource> source;
};

TEST(TwoWorlds, RunSideBySideWithoutSharingState) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), second.get()) << "the World constructed last is current";
    Yard a(*first), b(*second);

    a.source->Down(1, {10, 20});
    a.source->EndFrame();
    a.Frames(25);  // 0.5 s in the first world only
    EXPECT_EQ(first->time().frameCount, 25u);
    EXPECT_EQ(second->time().frameCount, 0u);
    EXPECT_GE(a.seen.triggers, 1);
    EXPECT_EQ(b.seen.triggers, 0);
    EXPECT_NEAR(a.seen.tweened, 0.5f, 0.03f);
    EXPECT_EQ(b.seen.tweened, 0.0f);
    EXPECT_EQ(a.seen.routineFrames, 25);
    EXPECT_EQ(b.seen.routineFrames, 0);
    {
        World::CurrentScope in(*first);
        EXPECT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
        EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
        g_onSomething.Invoke();
        g_counter = 1;
    }
    // Back in the second world: its own input, tweens, time and statics.
    EXPECT_EQ(&World::Current(), second.get());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(int(g_counter), 7) << "each World starts from the declared value";
    EXPECT_EQ(a.seen.listenerCalls, 1);
    EXPECT_EQ(b.seen.listenerCalls, 0);
    Physics::gravity = Vector3(0, -1, 0);
    {
        World::CurrentScope in(*first);
        EXPECT_EQ(Vector3(Physics::gravity).y, -9.81f);
        EXPECT_EQ(int(g_counter), 1);
    }

    // The first world goes; the second runs on, whole.
    first.reset();
    EXPECT_EQ(&World::Current(), second.get());
    b.Frames(60);
    EXPECT_GE(b.seen.triggers, 1);
    EXPECT_EQ(b.seen.tweened, 1.0f);
    EXPECT_EQ(b.seen.routineFrames, 60);
    EXPECT_EQ(second->time().frameCount, 60u);
    g_onSomething.Invoke();
    EXPECT_EQ(b.seen.listenerCalls, 1);
    EXPECT_EQ(g_onSomething.Count(), 1u) << "the first world's listener went with it";
}

TEST(TwoWorlds, CurrentWorldFollowsFramesScopesAndDestruction) {
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    auto third = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), third.get());

    // Inside a frame the ticking world is current, whatever was current before.
    class Probe : public Component {
    public:
        World* seen = nullptr;

    protected:
        void Update() override { seen = World::CurrentOrNull(); }
    };
    Probe* probe = nullptr;
    {
        World::CurrentScope in(*first);
        probe = first->CreateObject("probe")->AddComponent<Probe>();
    }
    first->Tick(0.1f);
    EXPECT_EQ(probe->seen, first.get());
    EXPECT_EQ(World::CurrentOrNull(), third.get()) << "a frame restores the current world";

    second->MakeCurrent();
    EXPECT_EQ(World::CurrentOrNull(), second.get());
    {
        World::CurrentScope in(*first);
        third.reset();  // not current: nothing changes
        EXPECT_EQ(World::CurrentOrNull(), first.get());
        second.reset();  // the scope's previous world goes while the scope is open
    }
    EXPECT_EQ(World::CurrentOrNull(), first.get()) << "the most recent live world takes over";
    first.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace engine
