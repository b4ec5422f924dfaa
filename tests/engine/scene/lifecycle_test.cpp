/*
 * Plays one scripted run of a World and compares, step by step, the exact order of handler calls.
 * Each Step may act on the scene between frames, then one Tick runs; Recorder components write
 * object and handler names to g_calls, which is checked against the expected list. The steps share
 * one Fixture, so the scene, enabled states and leftover physics time carry over, and moving,
 * dropping or retiming a step can change what later ones should expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

// Records every handler the engine calls, as "object:Handler".
class Recorder : public Component {
public:
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Log(const char* what) { g_calls.push_back(sceneObject()->GetName() + ":" + what); }
    void OnCreate() override { Log("Create"); }
    void OnEnable() override { Log("Enable"); }
    void OnDisable() override { Log("Disable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void PhysicsUpdate() override { Log("Physics"); }
    void AfterUpdate() override { Log("After"); }
    void OnDestroy() override { Log("Destroy"); }
    void OnFocus(bool focus) override { Log(focus ? "Focus" : "Unfocus"); }
    void OnQuit() override { Log("Quit"); }
};

// Waits before it first writes, so a mark appears at the end of a frame and not at the moment the
// routine starts.
Routine EndOfFrameMarker(Recorder* r) {
    for (;;) {
        co_await Wait::EndOfFrame();
        g_calls.push_back(r->sceneObject()->GetName() + ":EndOfFrame");
    }
}

// The steps fill in the pointers, and nothing clears them on destruction: once b has destroyed
// itself, b, child, rb and rc must not be used, and the later steps go through the world alone.
struct Fixture {
    World world;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* child = nullptr;
    Recorder* ra = nullptr;
    Recorder* rb = nullptr;
    Recorder* rc = nullptr;
};

struct Step {
    const char* what;
    float dt;
    std::function<void(Fixture&)> before;  // runs between frames, before this frame
    std::vector<std::string> expected;     // calls made by the action and the frame, in order
};

TEST(Lifecycle, FramesRunHandlersInOrder) {
    Fixture f;
    g_calls.clear();
    // Physics time carried over, with a step of 0.02 s: 0.03 leaves 0.01, adding 0.01 makes one
    // full step, 0.005 is kept, and 0.005 + 0.04 gives two steps with 0.005 left. The 1/60 frames
    // then reach 0.0217 (one step), 0.0183 (none), 0.035 (one) and 0.0317 (one), which is why the
    // step that adds the child lists no Physics.
    const std::vector<Step> steps = {
        {"creation runs at once, enable follows",
         0.0f,
         [](Fixture& x) {
             x.a = x.world.CreateObject("a");
             x.ra = x.a->AddComponent<Recorder>();
             x.b = x.world.CreateObject("b");
             x.b->SetActive(false);
             x.rb = x.b->AddComponent<Recorder>();  // inactive: nothing yet
         },
         // a zero-length frame: first frame handlers and per-frame handlers, no physics step
         {"a:Create", "a:Enable", "a:Start", "a:Update", "a:After"}},
        {"a frame longer than the step runs one step", 0.03f, {}, {"a:Physics", "a:Update", "a:After"}},
        {"the remainder plus a short frame makes a second", 0.01f, {}, {"a:Physics", "a:Update", "a:After"}},
        {"a frame shorter than the step runs none", 0.005f, {}, {"a:Update", "a:After"}},
        {"a long frame runs two", 0.04f, {}, {"a:Physics", "a:Physics", "a:Update", "a:After"}},
        {"activation creates late; disabled components get no calls",
         1.0f / 60,
         [](Fixture& x) {
             x.ra->SetEnabled(false);
             // The component on b had no handler called while inactive, so this first activation
             // gives Create, Enable and Start; the next one, two steps on, gives Enable alone.
             x.b->SetActive(true);
         },
         {"a:Disable", "b:Create", "b:Enable", "b:Start", "b:Physics", "b:Update", "b:After"}},
        {"a child under an inactive parent stays silent until the parent activates",
         1.0f / 60,
         [](Fixture& x) {
             x.ra->SetEnabled(true);
             x.b->SetActive(false);
             x.child = x.world.CreateObject("c", x.b->transform());
             x.rc = x.child->AddComponent<Recorder>();
         },
         {"a:Enable", "b:Disable", "a:Update", "a:After"}},
        {"first-frame handlers run before any physics step; the end-of-frame routine runs last",
         1.0f / 60,
         [](Fixture& x) {
             x.b->SetActive(true);
             x.ra->StartRoutine(EndOfFrameMarker(x.ra));
         },
         {"b:Enable", "c:Create", "c:Enable", "c:Start", "a:Physics", "b:Physics", "c:Physics", "a:Update",
          "b:Update", "c:Update", "a:After", "b:After", "c:After", "a:EndOfFrame"}},
        {"destruction waits for the end of the frame; routines of a deactivated object stop",
         1.0f / 60,
         [](Fixture& x) {
             // Destroy only marks b here: b and its child still get After in this frame, then both
             // are disabled before either is destroyed.
             x.rb->onUpdate = [](Recorder& self) { self.world().Destroy(self.sceneObject()); };
             x.a->SetActive(false);
         },
         {"a:Disable", "b:Physics", "c:Physics", "b:Update", "c:Update", "b:After", "c:After", "b:Disable",
          "c:Disable", "b:Destroy", "c:Destroy"}},
        {"focus reaches active components only",
         0.0f,
         [](Fixture& x) {
             x.world.CreateObject("d")->AddComponent<Recorder>();
             // SetFocus calls handlers at once, so d sees Focus before its Start, which waits for
             // the frame.
             x.world.SetFocus(true);
         },
         {"d:Create", "d:Enable", "d:Focus", "d:Start", "d:Update", "d:After"}},
        {"quitting: quit handlers of active components, then everything is destroyed",
         1.0f / 60,
         [](Fixture& x) { x.world.Quit(); },
         {"d:Quit", "a:Destroy", "d:Disable", "d:Destroy"}},
    };
    for (const Step& step : steps) {
        // Cleared before the action, since the calls the action itself makes belong to the
        // expected list.
        g_calls.clear();
        if (step.before) step.before(f);
        f.world.Tick(step.dt);
        EXPECT_EQ(g_calls, step.expected) << step.what;
    }
}

}  // namespace
}  // namespace engine
