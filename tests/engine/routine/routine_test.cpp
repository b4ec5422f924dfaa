/*
 * Tests coroutine routines that run on a component and are resumed by World::Tick. The small
 * routines write to a shared Probe: events shows how far they got and in what order, and alive
 * shows whether their frames still exist. Tests start routines through the host, advance time with
 * explicit ticks, then end them by completion, a handle, deactivation or destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class Host : public Component {};

struct Probe {
    std::vector<std::string> events;
    int alive = 0;  // locals of live routine frames; must return to 0 when frames are destroyed
};

// Lives as a local inside a coroutine, so its destructor runs both when the body finishes and when
// a suspended frame is destroyed. That is what lets alive reveal a leaked frame.
struct FrameGuard {
    Probe* p;
    explicit FrameGuard(Probe* probe) : p(probe) { ++p->alive; }
    ~FrameGuard() { --p->alive; }
};

Routine WaitScaled(Probe* p, float s) {
    FrameGuard g(p);
    co_await Wait::Seconds(s);
    p->events.push_back("scaled");
}

Routine WaitRealtime(Probe* p, float s) {
    FrameGuard g(p);
    co_await Wait::SecondsRealtime(s);
    p->events.push_back("realtime");
}

Routine Forever(Probe* p) {
    FrameGuard g(p);
    for (;;)
        co_await Wait::NextFrame();
}

Routine Child(Probe* p) {
    FrameGuard g(p);
    p->events.push_back("child start");
    co_await Wait::NextFrame();
    p->events.push_back("child end");
}

Routine Parent(Probe* p) {
    FrameGuard g(p);
    p->events.push_back("parent start");
    co_await Child(p);
    p->events.push_back("parent end");
}

// The host initializer uses world, so world must be declared first. The probe is destroyed before
// world, so a test should end its guarded routines before it returns.
struct RoutineTest : ::testing::Test {
    World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    Probe probe;

    // Runs frames of `dt` until `seconds` of unscaled time have passed.
    void Run(float seconds, float dt = 0.1f) {
        // The small margin keeps rounding in t from adding a tick. Run(1.05f) makes 11 ticks of
        // 0.1, or 1.1 s, which takes a one second wait clearly past its end.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.Tick(dt);
    }
};

TEST_F(RoutineTest, ScaledAndUnscaledWaitsFollowTheirClocks) {
    struct Case {
        const char* name;
        float timeScale;
        float runFor;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"normal speed: both end after a second", 1.0f, 1.05f, {"scaled", "realtime"}},
        {"half speed: only the unscaled one has ended", 0.5f, 1.05f, {"realtime"}},
        {"double speed: the scaled one ends first", 2.0f, 0.55f, {"scaled"}},
        {"paused: scaled time stands still", 0.0f, 5.0f, {"realtime"}},
    };
    for (const Case& c : cases) {
        probe.events.clear();
        Time::SetTimeScale(c.timeScale);
        // Both waits can end in the same tick, and the expected order then matches the order they
        // are started in here.
        RoutineHandle a = host->StartRoutine(WaitScaled(&probe, 1.0f));
        RoutineHandle b = host->StartRoutine(WaitRealtime(&probe, 1.0f));
        Run(c.runFor);
        EXPECT_EQ(probe.events, c.expected) << c.name;
        a.Stop();
        b.Stop();
        EXPECT_FALSE(a.IsRunning());
        EXPECT_EQ(probe.alive, 0) << c.name << ": stopped frames are destroyed";
    }
    // The time scale is static and would otherwise stay at 0 from the paused case.
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndNeverResumesInTheSameFrame) {
    RoutineHandle h = host->StartRoutine(Parent(&probe));
    EXPECT_EQ(probe.events, (std::vector<std::string>{"parent start", "child start"}));
    // A tick of zero length still counts as a frame. The child resumes and finishes, and the
    // parent continues within the same tick.
    world.Tick(0.0f);
    EXPECT_EQ(probe.events.back(), "parent end") << "the parent resumes as soon as its child finishes";
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(probe.alive, 0);

    probe.events.clear();
    host->StartRoutine(WaitScaled(&probe, 0.0f));
    EXPECT_TRUE(probe.events.empty()) << "a zero wait still waits for the next frame";
    world.Tick(0.0f);
    EXPECT_EQ(probe.events, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesWithoutResuming) {
    host->StartRoutine(Forever(&probe));
    host->StartRoutine(Parent(&probe));
    // Three frames are alive: Forever, Parent and the Child that Parent is awaiting.
    EXPECT_EQ(probe.alive, 3);
    host->sceneObject()->SetActive(false);
    EXPECT_EQ(probe.alive, 0) << "deactivation destroys the frames, nested ones included";
    EXPECT_EQ(world.routines().RunningCount(), 0u);
    // Activating the object again does not restart the routines, so no "child end" may appear
    // after the tick.
    host->sceneObject()->SetActive(true);
    world.Tick(0.1f);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"parent start", "child start"}));

    host->StartRoutine(Forever(&probe));
    host->SetEnabled(false);
    world.Tick(0.1f);
    EXPECT_EQ(probe.alive, 1) << "disabling the component alone does not stop its routines";
    world.Destroy(host->sceneObject());
    world.Tick(0.1f);
    EXPECT_EQ(probe.alive, 0);
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrameAndARoutineMayStopItself) {
    int frames = 0;
    bool flag = false;
    // The lambda has no captures and takes pointers as parameters, because parameters are copied
    // into the coroutine frame while captures stay in the closure object.
    auto waiter = [](Probe* p, bool* f, int* count) -> Routine {
        co_await Wait::Until([f, count] {
            ++*count;
            return *f;
        });
        p->events.push_back("until");
    };
    host->StartRoutine(waiter(&probe, &flag, &frames));
    world.Tick(0.1f);
    world.Tick(0.1f);
    // Two ticks give two checks, so the condition is not evaluated when the routine starts.
    EXPECT_EQ(frames, 2);
    flag = true;
    world.Tick(0.1f);
    EXPECT_EQ(probe.events, std::vector<std::string>{"until"});

    RoutineHandle self;
    auto stopper = [](RoutineHandle* me, Probe* p) -> Routine {
        // This first wait lets StartRoutine return and assign self before the routine uses the
        // handle through its pointer.
        co_await Wait::NextFrame();
        me->Stop();
        p->events.push_back("after stop");  // runs: a stop takes effect at the next wait
        co_await Wait::NextFrame();
        p->events.push_back("never");
    };
    self = host->StartRoutine(stopper(&self, &probe));
    world.Tick(0.1f);
    // The second tick would run the "never" line if the stop had not taken effect at the wait.
    world.Tick(0.1f);
    EXPECT_EQ(probe.events.back(), "after stop");
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    host->sceneObject()->SetActive(false);
    RoutineHandle h = host->StartRoutine(Forever(&probe));
    EXPECT_FALSE(h.IsRunning());
    // No guard is left alive and the handle is not running, so the refusal leaves nothing to stop;
    // the single warning reports it.
    EXPECT_EQ(probe.alive, 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

}  // namespace
}  // namespace engine
