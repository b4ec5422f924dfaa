/*
 * Exercises SY_ASSERT from both sides: misuse must be reported, and permitted uses must pass
 * quietly. The first tests cover the failure path, from the default abort to a replacement handler
 * that records the failure and returns. A table then pairs misuse lambdas with the engine file and
 * message expected, and one loop compares them with what CatchAssert caught. The last test runs
 * even with SY_ASSERTS off, since nothing in it should fire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/ref.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "support/assert_catcher.h"

namespace engine {
namespace {

// Ticks the world that is in the middle of updating it, which gives the table below its nested
// frame.
class Reticker : public Component {
protected:
    void Update() override { world().Tick(0.1f); }
};

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with a suffix longer than s the unsigned subtraction would
    // wrap.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(Assert, DefaultHandlerNamesFileLineConditionAndMessageThenAborts) {
    if (!SY_ASSERTS) GTEST_SKIP() << "checks are off in this build";
#if GTEST_HAS_DEATH_TEST
    // The expected text is a regular expression, hence the escaped dot and plus sign. The abort
    // happens in a child process, so the test itself survives.
    EXPECT_DEATH(SY_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "assert_test\\.cpp:[0-9]+: check failed: 1 \\+ 1 == 3: arithmetic broke");
#else
    GTEST_SKIP() << "no child processes here (wasm)";
#endif
}

TEST(Assert, HandlerIsReplaceableAndRestored) {
    if (!SY_ASSERTS) GTEST_SKIP() << "checks are off in this build";
    // Static, because the unary plus below needs a lambda without captures to make a plain
    // function pointer.
    static int calls = 0;
    static std::string seen;
    const AssertHandler before = GetAssertHandler();
    {
        ScopedAssertHandler recording(+[](const AssertFailure& f) {
            ++calls;
            seen = std::string(f.condition) + " / " + std::string(f.message);
        });
        int evaluated = 0;
        SY_ASSERT(++evaluated > 0, "never reported");
        // The first check left evaluated at 1, so this one fails with "counted 1"; the handler
        // returns and execution goes on.
        SY_ASSERT(evaluated == 2, "counted " + std::to_string(evaluated));
        EXPECT_EQ(evaluated, 1) << "the condition is evaluated exactly once";
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "evaluated == 2 / counted 1");
    EXPECT_EQ(GetAssertHandler(), before);
}

// Each misuse is caught where it happens, with the engine file that checked it and why.
TEST(Assert, ApiMisuseIsCaughtWithItsPlaceAndReason) {
    if (!SY_ASSERTS) GTEST_SKIP() << "checks are off in this build";
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* file;
        const char* message;
    };
    // Worlds are local to their lambdas, so the rows that need no World find none left by an
    // earlier row.
    const Case cases[] = {
        {"stale Ref ->",
         [] {
             World world;
             Ref<SceneObject> ref = world.CreateObject("gone");
             world.Destroy(ref.Get());
             world.Tick(0.1f);
             (void)ref->GetName();
         },
         "ref.h", "dereferencing a Ref whose object was destroyed"},
        {"null Ref *",
         [] {
             Ref<SceneObject> ref;
             (void)(*ref).GetName();
         },
         "ref.h", "dereferencing a null Ref"},
        {"no World", [] { (void)World::Current(); }, "world.cpp", "used with no World"},
        {"tween with no World",
         [] {
             float v = 0;
             Tweens::To(&v, 1.0f, 1.0f);
         },
         "tween.cpp", "tweens need a running World"},
        {"frame inside a frame",
         [] {
             World world;
             world.CreateObject("r")->AddComponent<Reticker>();
             world.Tick(0.1f);  // starts it
             world.Tick(0.1f);
         },
         "world.cpp", "called from inside a frame"},
        {"callback on a finished tween",
         [] {
             World world;
             float v = 0;
             Tween t = Tweens::To(&v, 1.0f, 0.1f);
             world.Tick(0.2f);
             world.Tick(0.2f);
             ASSERT_FALSE(t.IsActive());
             t.OnComplete([] {});
         },
         "tween.cpp", "already completed or been killed"},
        {"setting on a killed tween",
         [] {
             World world;
             float v = 0;
             Tween t = Tweens::To(&v, 1.0f, 1.0f);
             t.Kill();
             t.SetDelay(1.0f);
         },
         "tween.cpp", "already completed or been killed"},
        {"killed tween appended to a sequence",
         [] {
             World world;
             float v = 0;
             Tween t = Tweens::To(&v, 1.0f, 1.0f);
             t.Kill();
             // The sequence is new and valid; it is the dead tween passed to Append that must be
             // reported.
             Tweens::Sequence().Append(t);
         },
         "tween.cpp", "already completed or been killed"},
    };
    for (const Case& c : cases) {
        const sy_test::CaughtAssert caught = sy_test::CatchAssert(c.misuse);
        // Only the end of the path is compared, as its leading directories depend on the build.
        EXPECT_TRUE(EndsWith(caught.file, c.file)) << c.name << ": " << caught.file;
        EXPECT_GT(caught.line, 0) << c.name;
        EXPECT_NE(caught.message.find(c.message), std::string::npos) << c.name << ": " << caught.message;
    }
}

// What stays legal: testing a stale Ref, and controlling a tween that has ended (callers rely on
// Kill and friends doing nothing then).
TEST(Assert, LegalUsesOfEndedThingsDoNotFire) {
    // Declared before the World, so it is destroyed after it and also covers the World's teardown.
    sy_test::ThrowingAsserts throwing;
    World world;
    Ref<SceneObject> ref = world.CreateObject("gone");
    world.Destroy(ref.Get());
    world.Tick(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref.IsStale());

    float v = 0;
    Tween t = Tweens::To(&v, 1.0f, 0.1f);
    world.Tick(0.2f);
    world.Tick(0.2f);
    ASSERT_FALSE(t.IsActive());
    t.Pause();
    t.Play();
    t.Kill();
    t.Complete();
    EXPECT_FALSE(t.IsPlaying());
    // An ended tween reads as zero length, not the 0.1 it was created with.
    EXPECT_EQ(t.Duration(), 0.0f);
    Tween never;  // a handle that never named a tween
    // Unlike a finished or killed tween, an empty handle accepts settings without a report.
    never.SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(never.IsActive());
}

}  // namespace
}  // namespace engine
