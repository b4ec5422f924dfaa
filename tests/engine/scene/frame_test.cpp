/*
 * Checks what World::Tick does in unusual frames: how it limits a long one, what becomes of
 * routines started during destruction, and how a quit request ends the run. Small components
 * record the calls they get in a counter, a Probe or the g_calls list, which the tests read after
 * ticking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void PhysicsUpdate() override { ++steps; }
};

TEST(Frame, LongFramesAreCutToTheMaximumDeltaTime) {
    struct Case {
        // The cap applies to the raw frame before scaling: in the second case 1 s is cut to 0.1 s,
        // then doubled to 0.2 s. Scaling first would give 2 s, cut to 0.1 s.
        float maximum, timeScale, frame;
        float deltaTime;  // scaled, after the cap
        // The counts fit a physics step of 0.02 s: 0.1 s holds 5, and a third of a second holds 16
        // whole steps with a remainder.
        int physicsSteps;
    };
    const Case cases[] = {
        {0.1f, 1.0f, 1.0f, 0.1f, 5},                 // cut
        {0.1f, 2.0f, 1.0f, 0.2f, 10},                // cut, then scaled
        {0.1f, 1.0f, 0.06f, 0.06f, 3},               // under the cap: untouched
        {1.0f / 3.0f, 1.0f, 5.0f, 1.0f / 3.0f, 16},  // the default cap
    };
    for (const Case& c : cases) {
        World world;
        world.maximumDeltaTime = c.maximum;
        // Must follow the World's construction: the newest World becomes current, and Time acts on
        // the current one.
        Time::SetTimeScale(c.timeScale);
        auto* counter = world.CreateObject("o")->AddComponent<StepCounter>();
        world.Tick(0.0f);  // starts it
        world.Tick(c.frame);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime) << c.frame << " s frame, cap " << c.maximum;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame) << "unscaled time is never cut";
        EXPECT_FLOAT_EQ(Time::time(), c.deltaTime);
        EXPECT_EQ(counter->steps, c.physicsSteps) << c.frame << " s frame, cap " << c.maximum;
    }
}

struct Probe {
    int resumed = 0;
    int framesAlive = 0;  // locals of routine frames not yet destroyed
};

// Held as a local of a routine, so its destructor runs when the routine's frame is destroyed, even
// if that routine is suspended in an endless loop.
struct FrameGuard {
    Probe* p;
    explicit FrameGuard(Probe* probe) : p(probe) { ++p->framesAlive; }
    ~FrameGuard() { --p->framesAlive; }
};

Routine AfterTheEnd(Probe* p, bool endOfFrame) {
    FrameGuard guard(p);
    for (;;) {
        if (endOfFrame)
            co_await Wait::EndOfFrame();
        else
            co_await Wait::NextFrame();
        // Reached only once a wait has completed, so running up to the first co_await leaves this
        // at 0.
        ++p->resumed;
    }
}

// Starts routines on itself while it is being destroyed.
class LastWords : public Component {
public:
    Probe* probe = nullptr;

protected:
    void OnDestroy() override {
        StartRoutine(AfterTheEnd(probe, true));
        StartRoutine(AfterTheEnd(probe, false));
    }
};

TEST(Frame, RoutinesStartedByADestroyHandlerEndWithTheirComponent) {
    struct Case {
        const char* what;
        bool wholeObject;
    };
    for (const Case c : {Case{"component alone", false}, Case{"whole object", true}}) {
        World world;
        Probe probe;
        SceneObject* object = world.CreateObject("o");
        auto* last = object->AddComponent<LastWords>();
        last->probe = &probe;
        world.Tick(0.1f);
        if (c.wholeObject)
            world.Destroy(object);
        else
            world.Destroy(last);
        world.Tick(0.1f);  // the destroy handler runs at this frame's end
        EXPECT_EQ(probe.framesAlive, 0) << c.what << ": the routines' frames outlived their component";
        EXPECT_EQ(world.routines().RunningCount(), 0u) << c.what;
        // Two more frames give a routine left waiting the chance to resume and raise the count.
        world.Tick(0.1f);
        world.Tick(0.1f);
        EXPECT_EQ(probe.resumed, 0) << c.what << ": a routine ran after its component was gone";
    }
}

std::vector<std::string> g_calls;

class Quitter : public Component {
public:
    bool quitInUpdate = false;

protected:
    void Update() override {
        g_calls.push_back("Update");
        if (quitInUpdate) Application::Quit();
    }
    void AfterUpdate() override { g_calls.push_back("After"); }
    void OnQuit() override { g_calls.push_back("Quit"); }
    void OnDestroy() override { g_calls.push_back("Destroy"); }
};

TEST(Frame, QuitAskedForInAFrameEndsTheRunAtThatFramesEnd) {
    World world;
    auto* quitter = world.CreateObject("q")->AddComponent<Quitter>();
    world.Tick(0.1f);
    // Drops the starting frame's Update and After, which would otherwise head the expected list.
    g_calls.clear();
    size_t objectsWatched = 0;
    world.SetQuitWatcher([&] {
        g_calls.push_back("Watch");
        // Seeing 1 object here and 0 after the tick shows that the watcher runs before the world
        // is emptied.
        objectsWatched = world.ObjectCount();
    });
    quitter->quitInUpdate = true;
    world.Tick(0.1f);
    EXPECT_TRUE(world.isQuitting()) << "the run goes on past the frame that asked to quit";
    // The rest of the frame still runs; the watcher sees the world it left, then quit and destroy
    // handlers follow.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Update", "After", "Watch", "Quit", "Destroy"}));
    EXPECT_EQ(objectsWatched, 1u);
    EXPECT_EQ(world.ObjectCount(), 0u);
    world.Quit();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Watch"), 1) << "the watcher runs once";
    const uint64_t frame = Time::frameCount();
    world.Tick(0.1f);
    EXPECT_EQ(Time::frameCount(), frame) << "a world that has quit runs no more frames";
}

}  // namespace
}  // namespace engine
