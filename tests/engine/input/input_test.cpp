/*
 * Drives Input one frame at a time and checks what it reports about touches, the primary pointer,
 * keys, the cursor lock and pointers over the UI. The touch tests install a ScriptedTouchSource,
 * push events into it, call World::Tick to have them delivered and then read the touch list. Input
 * is reached through static functions, but touches, source and queued keys belong to a World, so
 * each test makes its World before it uses Input. A table of Scripts, played by one parameterised
 * test, covers how phases follow each other; the tests after it cover the rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

using Type = TouchEvent::Type;

// What the touch list must hold after one frame: finger id, phase, position, delta.
struct Seen {
    int id;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

std::string Describe(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches)
        s += "[id " + std::to_string(t.fingerId) + " phase " + std::to_string(int(t.phase)) + " at " +
             std::to_string(t.position.x) + "," + std::to_string(t.position.y) + "] ";
    return s;
}

// frames and expected run in parallel, one entry per tick, and must have the same length. An empty
// entry in frames is a tick without new events, which lets a held finger go stationary or a
// delayed phase come out.
struct Script {
    const char* name;
    std::vector<std::vector<TouchEvent>> frames;  // events pushed before each frame
    std::vector<std::vector<Seen>> expected;      // the touch list after each frame
};

class InputScript : public ::testing::TestWithParam<Script> {};

TEST_P(InputScript, BuildsTheTouchListFrameByFrame) {
    const Script& script = GetParam();
    World world;
    auto source = std::make_shared<ScriptedTouchSource>();
    Input::SetSource(source);
    ASSERT_EQ(script.frames.size(), script.expected.size());
    for (size_t frame = 0; frame < script.frames.size(); ++frame) {
        for (const TouchEvent& e : script.frames[frame])
            source->Push(e);
        world.Tick(kDt);
        const auto& touches = Input::touches();
        const auto& want = script.expected[frame];
        ASSERT_EQ(touches.size(), want.size())
            << script.name << ", frame " << frame << ": " << Describe(touches);
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(std::string(script.name) + ", frame " + std::to_string(frame) + ", touch " +
                         std::to_string(i));
            EXPECT_EQ(touches[i].fingerId, want[i].id);
            EXPECT_EQ(touches[i].phase, want[i].phase);
            EXPECT_EQ(touches[i].position, want[i].position);
            EXPECT_EQ(touches[i].deltaPosition, want[i].delta);
            EXPECT_FLOAT_EQ(touches[i].deltaTime, kDt);
        }
        EXPECT_EQ(Input::touchCount(), int(want.size()));
    }
}

// A row reads id, phase, position, delta. In the first script {0, M, {40, 25}, {30, 5}} is finger
// 0 moved from (10, 20) to (40, 25), a delta of (30, 5).
const TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                 E = TouchPhase::Ended, C = TouchPhase::Canceled;

// A finger shows one phase per frame, so events that would need more are spread over later ticks.
// Down, moves to 50 and 80 and a lift at 90 in one frame give Began at 0, then one Moved at 80
// with both moves added up, then Ended at 90 with a delta of 10. A lift and a new down in one
// frame likewise end the old touch first and begin the new one a tick later. An Ended or Canceled
// touch stays in the list for that one frame.
INSTANTIATE_TEST_SUITE_P(
    Phases, InputScript,
    ::testing::Values(
        Script{"down, move, hold, up",
               {{{Type::Down, 0, {10, 20}}}, {{Type::Move, 0, {40, 25}}}, {}, {{Type::Up, 0, {45, 25}}}, {}},
               {{{0, B, {10, 20}, {0, 0}}},
                {{0, M, {40, 25}, {30, 5}}},
                {{0, S, {40, 25}, {0, 0}}},
                {{0, E, {45, 25}, {5, 0}}},
                {}}},
        Script{"a move to the same place is no move",
               {{{Type::Down, 0, {10, 20}}}, {{Type::Move, 0, {10, 20}}}},
               {{{0, B, {10, 20}, {0, 0}}}, {{0, S, {10, 20}, {0, 0}}}}},
        Script{"moves within a frame add up",
               {{{Type::Down, 0, {0, 0}}}, {{Type::Move, 0, {5, 0}}, {Type::Move, 0, {9, 3}}}},
               {{{0, B, {0, 0}, {0, 0}}}, {{0, M, {9, 3}, {9, 3}}}}},
        Script{"a tap inside one frame still begins and ends",
               {{{Type::Down, 3, {100, 200}}, {Type::Up, 3, {100, 200}}}, {}, {}},
               {{{3, B, {100, 200}, {0, 0}}}, {{3, E, {100, 200}, {0, 0}}}, {}}},
        Script{"down, drag and lift in one frame keep the down position",
               {{{Type::Down, 0, {0, 0}},
                 {Type::Move, 0, {50, 0}},
                 {Type::Move, 0, {80, 0}},
                 {Type::Up, 0, {90, 0}}},
                {},
                {},
                {}},
               {{{0, B, {0, 0}, {0, 0}}}, {{0, M, {80, 0}, {80, 0}}}, {{0, E, {90, 0}, {10, 0}}}, {}}},
        Script{"a finger lifted and put down again in one frame",
               {{{Type::Down, 0, {0, 0}}}, {{Type::Up, 0, {1, 1}}, {Type::Down, 0, {70, 70}}}, {}},
               {{{0, B, {0, 0}, {0, 0}}}, {{0, E, {1, 1}, {1, 1}}}, {{0, B, {70, 70}, {0, 0}}}}},
        Script{"cancel keeps the last position",
               {{{Type::Down, 1, {5, 5}}}, {{Type::Cancel, 1, {}}}, {}},
               {{{1, B, {5, 5}, {0, 0}}}, {{1, C, {5, 5}, {0, 0}}}, {}}},
        Script{"fingers keep the order they went down in",
               {{{Type::Down, 1, {1, 1}}}, {{Type::Down, 0, {2, 2}}}, {{Type::Up, 1, {1, 1}}}, {}},
               {{{1, B, {1, 1}, {0, 0}}},
                {{1, S, {1, 1}, {0, 0}}, {0, B, {2, 2}, {0, 0}}},
                {{1, E, {1, 1}, {0, 0}}, {0, S, {2, 2}, {0, 0}}},
                {{0, S, {2, 2}, {0, 0}}}}},
        Script{"events for fingers that are not down are dropped",
               {{{Type::Move, 4, {1, 1}}, {Type::Up, 5, {1, 1}}, {Type::Cancel, 6, {}}}},
               {{}}},
        Script{"a repeated down follows the finger",
               {{{Type::Down, 0, {0, 0}}}, {{Type::Down, 0, {6, 0}}}},
               {{{0, B, {0, 0}, {0, 0}}}, {{0, M, {6, 0}, {6, 0}}}}}),
    [](const auto& p) {
        // GoogleTest names may not hold spaces or punctuation, so "down, move, hold, up" becomes
        // down__move__hold__up. The names have to stay different from each other after this
        // replacement.
        std::string n = p.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Input, NegativeFingerIdsAreReportedAndIgnored) {
    World world;
    LogCapture log;
    auto source = std::make_shared<ScriptedTouchSource>();
    Input::SetSource(source);
    source->Down(-2, {1, 1});
    source->Down(0, {3, 3});
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(log.Contains("negative finger id -2"));
}

TEST(Input, GetTouchOutOfRangeLogsAndReturnsAnEndedTouch) {
    World world;
    LogCapture log;
    // No finger is down, so index 0 is already out of range. The call still returns a reference
    // that can be read, and logs exactly one error.
    const Touch& t = Input::GetTouch(0);
    EXPECT_FALSE(t.IsDown());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST(Input, PrimaryPointerIsTheOldestFinger) {
    World world;
    auto source = std::make_shared<ScriptedTouchSource>();
    Input::SetSource(source);
    EXPECT_FALSE(Input::primaryPointer().down);

    // Finger 2 goes down first and stays primary when finger 0 joins: the order of going down
    // decides, not the lower id.
    source->Down(2, {10, 10});
    world.Tick(kDt);
    PointerState p = Input::primaryPointer();
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_EQ(p.fingerId, 2);

    source->Down(0, {50, 50});
    world.Tick(kDt);
    p = Input::primaryPointer();
    EXPECT_EQ(p.fingerId, 2);
    EXPECT_FALSE(p.pressedThisFrame);

    source->Up(2, {11, 10});
    world.Tick(kDt);
    // In the frame of the lift the pointer still reports finger 2, with down already false; finger
    // 0 takes over only at the next Tick. p is a copy, so it is fetched again after each one.
    p = Input::primaryPointer();
    EXPECT_EQ(p.fingerId, 2);
    EXPECT_TRUE(p.releasedThisFrame);
    EXPECT_FALSE(p.down);

    world.Tick(kDt);
    p = Input::primaryPointer();
    EXPECT_EQ(p.fingerId, 0);
    EXPECT_TRUE(p.down);
    EXPECT_EQ(p.position, Vector2(50, 50));
}

TEST(Input, EndFrameQueuesAScriptOneBatchPerFrame) {
    World world;
    auto source = std::make_shared<ScriptedTouchSource>();
    Input::SetSource(source);
    // EndFrame closes the batch made so far, even an empty one, so three calls leave three pending
    // frames and each Tick takes one of them: Began, Stationary, Moved.
    source->Down(0, {0, 0});
    source->EndFrame();
    source->EndFrame();  // one frame with nothing new
    source->Move(0, {4, 0});
    source->EndFrame();
    EXPECT_EQ(source->pendingFrames(), 3u);
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(source->pendingFrames(), 0u);
}

TEST(Input, ANewWorldStartsWithoutTouchesOrSource) {
    {
        // The block ends this World while one finger is down and another event is waiting, neither
        // of which may leak into the next World.
        World world;
        auto source = std::make_shared<ScriptedTouchSource>();
        Input::SetSource(source);
        source->Down(0, {1, 1});
        world.Tick(kDt);
        ASSERT_EQ(Input::touchCount(), 1);
        source->Down(1, {2, 2});  // never delivered in this world
    }
    World world;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::source(), nullptr);
    world.Tick(kDt);
    EXPECT_EQ(Input::touchCount(), 0);
}

// Claims pointer 0 and the mouse pointer and no other, without looking at a position.
bool OverUiBelow100(int pointerId) {
    return pointerId == 0 || pointerId == Input::kMousePointerId;
}

TEST(Input, PointerOverUiAsksTheInstalledTest) {
    World world;
    EXPECT_FALSE(Input::IsPointerOverUi(0)) << "without a UI nothing is over it";
    Input::SetPointerOverUiTest(&OverUiBelow100);
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_TRUE(Input::IsPointerOverUi(Input::kMousePointerId));
    EXPECT_FALSE(Input::IsPointerOverUi(1));
    Input::SetPointerOverUiTest(nullptr);
}

// Another screen over the game takes every finger: each reads Canceled once, what its source still
// says about it is ignored, and a finger that goes down again is a new touch.
TEST(Input, CancellingAllTouchesTakesEveryFingerUntilItGoesDownAgain) {
    World world;
    auto source = std::make_shared<ScriptedTouchSource>();
    Input::SetSource(source);
    source->Down(0, {10, 10});
    source->Down(1, {20, 20});
    world.Tick(kDt);
    // Queued but not delivered when the touches are cancelled, so finger 1 keeps (20, 20) and
    // never reaches (30, 20).
    source->Move(1, {30, 20});
    Input::CancelAllTouches();
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(20, 20)) << "where the finger was taken";

    // The fingers are no longer tracked, so a move and a lift from the source change nothing until
    // a new down.
    source->Move(0, {50, 50});
    source->Up(1, {30, 20});
    world.Tick(kDt);
    EXPECT_EQ(Input::touchCount(), 0);
    source->Down(0, {60, 60});
    world.Tick(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Tick(kDt);
    Input::CancelAllTouches();  // taken twice in one frame: cancelled once
    Input::CancelAllTouches();
    world.Tick(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    world.Tick(kDt);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, CursorLockReachesTheSource) {
    World world;
    auto source = std::make_shared<ScriptedTouchSource>();
    // The lock is set while no source is installed, so Input has to remember it and pass it on in
    // SetSource; the later change reaches the source at once, without a Tick.
    Input::SetCursorLocked(true);
    Input::SetSource(source);
    EXPECT_TRUE(source->cursorLocked) << "a source installed later learns the current state";
    Input::SetCursorLocked(false);
    EXPECT_FALSE(source->cursorLocked);
}

TEST(Input, AQueuedKeyIsDownForTheNextFrameOnlyAndPerWorld) {
    World world;
    Input::QueueKeyDown(Key::F1);
    EXPECT_FALSE(Input::GetKeyDown(Key::F1)) << "not before the frame reads it";
    world.Tick(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::F1));
    EXPECT_FALSE(Input::GetKeyDown(Key::F2));
    world.Tick(kDt);
    EXPECT_FALSE(Input::GetKeyDown(Key::F1)) << "one frame per press";

    Input::QueueKeyDown(Key::Escape);
    Input::QueueKeyDown(Key::Count);  // not a key: ignored
    {
        // While this second World lives, Input answers for it, and its Tick leaves the first
        // World's queue alone.
        World other;
        other.Tick(kDt);
        EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "the press was queued in the first World";
    }
    // Makes the first World current again so that Input reads its queue, where Escape has waited
    // through the other World's Tick.
    World::CurrentScope scope(world);
    world.Tick(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Count));
}

}  // namespace
}  // namespace engine
