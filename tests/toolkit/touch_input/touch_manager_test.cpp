/*
 * Drives the touch manager frame by frame with scripted fingers and checks which events it raises,
 * in what order and with what data. A typical test adjusts the settings, creates a handler,
 * subscribes, and then alternates between scripting finger changes and ticking the world, because
 * the manager sees the changes during a tick. The fixture turns events into strings such as
 * "Down:0", so that whole sequences can be compared. The number of finger slots and the touch zone
 * are set before the handler is made. The swipe and pinch arithmetic is also tested directly,
 * without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "support/touch_world.h"
#include "toolkit/touch_input/base_touch_input.h"
#include "toolkit/touch_input/pinch_detector.h"
#include "toolkit/touch_input/swipe_info.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager.h"

namespace DrovaneTools::TouchInput {
namespace {

using engine::Vector2;
using Events = std::vector<std::string>;

// A world with a screen of 1080 x 1920, a scripted finger source and one live handler.
class TouchFixture : public sy_test::TouchWorldTest {
protected:
    TouchInputHandler* MakeHandler(bool autoEnabled = true) { return AddTouchHandler(autoEnabled); }
    TouchManager& Manager() { return *TouchInputHandler::TOUCH_MANAGER(); }

    // Records every event of the manager by name, in the order raised.
    void Record() {
        TouchManager& m = Manager();
        // Builds a subscriber for one event. The inner lambda copies only the `name` pointer,
        // which stays valid because string literals are passed in.
        auto finger = [this](const char* name) {
            return [this, name](const FingerTouch& f) {
                events.push_back(name + std::string(":") + std::to_string(f.id));
            };
        };
        m.OnTouchDown.Add(finger("Down"));
        m.OnTouchHeld.Add(finger("Held"));
        m.OnTouchUpNoDrag.Add(finger("UpNoDrag"));
        m.OnTouchUpAfterDrag.Add(finger("UpAfterDrag"));
        m.OnTap.Add(finger("Tap"));
        m.OnTouchUp.Add(finger("Up"));
        m.onSwipe.Add([this](const SwipeInfo& s) {
            events.push_back("Swipe");
            lastSwipe = s;
        });
        // Move types go into a list of their own, so they never appear in `events` and cannot
        // upset the exact comparisons made there.
        m.OnMove.Add([this](TouchManager::TouchMoveType t) { moves.push_back(t); });
    }
    // Down at `from`, dragged in even steps to `to` over the given frames, released there; returns
    // every event raised on the way.
    Events Flick(Vector2 from, Vector2 to, int frames, float dt) {
        // Takes frames + 2 ticks in all: one for the down, one for each move and one for the
        // release. Only `events` is cleared; `moves` and `lastSwipe` keep what an earlier touch
        // left in them.
        events.clear();
        source->Down(0, from);
        world->Tick(dt);
        for (int i = 1; i <= frames; ++i) {
            // The division has to be done in floats: in integers it would give 0 until the last
            // step, and the finger would jump to `to` at once. From x 200 to 800 in 10 frames it
            // advances 60 px a tick.
            source->Move(0, from + (to - from) * (float(i) / float(frames)));
            world->Tick(dt);
        }
        source->Up(0, to);
        world->Tick(dt);
        return events;
    }
    // Events of this frame only.
    std::vector<std::string> Frame(float dt) {
        events.clear();
        world->Tick(dt);
        return events;
    }

    std::vector<std::string> events;
    std::vector<TouchManager::TouchMoveType> moves;
    SwipeInfo lastSwipe;
};

// One row of the tap test: after the down frame the finger rests for `heldFrames` ticks of `dt`
// seconds, and the release frame must raise exactly the events in `atRelease`.
struct Release {
    const char* name;
    float dt;
    int heldFrames;
    Events atRelease;
};

class TapThreshold : public TouchFixture, public ::testing::WithParamInterface<Release> {};

TEST_P(TapThreshold, ReleaseEventsComeInOrder) {
    const Release& r = GetParam();
    MakeHandler();
    Record();
    source->Down(0, {100, 100});
    EXPECT_EQ(Frame(r.dt), Events{"Down:0"});
    for (int i = 0; i < r.heldFrames; ++i)
        EXPECT_EQ(Frame(r.dt), Events{"Held:0"});
    source->Up(0, {100, 100});
    EXPECT_EQ(Frame(r.dt), r.atRelease);
    EXPECT_EQ(Frame(r.dt), Events{}) << "nothing after the release";
}

INSTANTIATE_TEST_SUITE_P(
    Holds, TapThreshold,
    ::testing::Values(Release{"held_0_08_s_taps", 0.02f, 4, {"UpNoDrag:0", "Tap:0", "Up:0"}},
                      Release{"held_exactly_0_1_s_still_taps", 0.05f, 2, {"UpNoDrag:0", "Tap:0", "Up:0"}},
                      Release{"held_0_2_s_is_no_tap", 0.05f, 4, {"UpNoDrag:0", "Up:0"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TouchFixture, DragRestrictionSplitsTheRelease) {
    settings.useDragRestriction = true;  // limit 0.1 of the screen: 108 px across, 192 px up
    MakeHandler();
    Record();
    struct Case {
        Vector2 end;
        const char* expected;
    };
    // Each axis has its own limit, and the rows straddle it by one pixel: exactly 108 across or
    // 192 up is still no drag, while 109 or 193 is one.
    for (const Case& c : {Case{{100 + 108, 500}, "UpNoDrag:0"}, Case{{100 + 109, 500}, "UpAfterDrag:0"},
                          Case{{100, 500 + 193}, "UpAfterDrag:0"}, Case{{100, 500 + 192}, "UpNoDrag:0"}}) {
        source->Down(0, {100, 500});
        Frame(0.02f);
        source->Move(0, c.end);
        Frame(0.02f);
        source->Up(0, c.end);
        const Events up = Frame(0.02f);
        // Stops the test before front() is called on an empty list, which would be undefined
        // behaviour.
        ASSERT_FALSE(up.empty());
        EXPECT_EQ(up.front(), c.expected) << "released at " << c.end.x << "," << c.end.y;
    }
}

TEST_F(TouchFixture, AFastFlickRightIsASwipeAtNinetyDegrees) {
    MakeHandler();
    Record();
    // Ten moves of 60 px at 0.02 s each take about 0.2 s, well inside the time allowed for a
    // swipe.
    Events all = Flick({200, 900}, {800, 900}, 10, 0.02f);
    ASSERT_EQ(std::count(all.begin(), all.end(), "Swipe"), 1);
    EXPECT_EQ(lastSwipe.direction, SwipeInfo::Direction::RIGHT);
    EXPECT_FLOAT_EQ(lastSwipe.angle, 90.0f);
    EXPECT_FLOAT_EQ(lastSwipe.length, 600.0f);
    EXPECT_EQ(all.back(), "Swipe") << "the swipe comes after the release events";
}

TEST_F(TouchFixture, TheSameFlickHeldPastTheSwipeTimeIsCancelled) {
    MakeHandler();
    Record();
    Events all = Flick({200, 900}, {800, 900}, 12, 0.1f);  // 1.2 s
    EXPECT_EQ(std::count(all.begin(), all.end(), "Swipe"), 0);
    // The flag outlasts the release, so it can still be read after the finger is up.
    EXPECT_TRUE(Manager().swipe.cancelled);
}

TEST_F(TouchFixture, ASwipeOfExactlyTheMinimumLengthCounts) {
    MakeHandler();
    Record();
    // 700 - 200 is 500 px, the shortest length that counts. The second flick ends one pixel
    // earlier and its 499 px are not enough.
    Events all = Flick({500, 200}, {500, 700}, 5, 0.02f);
    ASSERT_EQ(std::count(all.begin(), all.end(), "Swipe"), 1);
    EXPECT_EQ(lastSwipe.direction, SwipeInfo::Direction::UP);
    all = Flick({500, 200}, {500, 699}, 5, 0.02f);
    // `lastSwipe` still holds the first flick, so the count is what shows that the second one
    // raised no swipe.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Swipe"), 0);
}

TEST(SwipeInfo, AnglesGrowClockwiseFromUpAndBoundariesBelongToTheNextDirection) {
    struct Case {
        Vector2 to;
        float angle;
        SwipeInfo::Direction direction;
    };
    using D = SwipeInfo::Direction;
    // With y pointing up, each direction covers 90 degrees and includes its lower boundary: RIGHT
    // starts at 45, DOWN at 135, LEFT at 225 and UP at 315, from where UP wraps through 0 to just
    // below 45. The last row has no length at all and must still give angle 0 and UP.
    for (const Case& c :
         {Case{{0, 10}, 0, D::UP}, Case{{10, 10}, 45, D::RIGHT}, Case{{10, 0}, 90, D::RIGHT},
          Case{{10, -10}, 135, D::DOWN}, Case{{0, -10}, 180, D::DOWN}, Case{{-10, -10}, 225, D::LEFT},
          Case{{-10, 0}, 270, D::LEFT}, Case{{-10, 10}, 315, D::UP}, Case{{0, 0}, 0, D::UP}}) {
        SwipeInfo s;
        s.Start(3, {100, 100});
        s.End(Vector2(100, 100) + c.to);
        EXPECT_NEAR(s.angle, c.angle, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_EQ(s.direction, c.direction) << c.to.x << "," << c.to.y;
        EXPECT_TRUE(s.ended);
        EXPECT_FALSE(s.started);
    }
    // The exact boundaries, whatever rounding the vector maths gives.
    EXPECT_EQ(SwipeInfo::DirectionOf(45.0f), D::RIGHT);
    EXPECT_EQ(SwipeInfo::DirectionOf(315.0f), D::UP);
    EXPECT_EQ(SwipeInfo::DirectionOf(44.999f), D::UP);
    EXPECT_EQ(SwipeInfo::DirectionOf(314.999f), D::LEFT);

    SwipeInfo s;
    s.Start(1, {5, 5});
    // Cancelling clears the geometry as well as setting the flag: the start point {5, 5} goes back
    // to zero.
    s.Cancel();
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.start, Vector2::zero);
    EXPECT_EQ(s.angle, 0.0f);
}

TEST_F(TouchFixture, OnNextTapIsCalledOnceAtTheNextReleaseEvenALongOne) {
    MakeHandler();
    int calls = 0;
    // Subscribed once for two touches. Raising the event empties its list, so the second release
    // finds no subscriber and `calls` stays at 1.
    Manager().OnNextTap.Add([&](const FingerTouch&) { ++calls; });
    for (int touch = 0; touch < 2; ++touch) {
        source->Down(0, {10, 10});
        for (int i = 0; i < 10; ++i)
            world->Tick(0.1f);  // a one-second hold: no tap
        source->Up(0, {10, 10});
        world->Tick(0.1f);
        EXPECT_EQ(calls, 1) << "after release " << touch;
    }
    EXPECT_TRUE(Manager().OnNextTap.Empty());
}

TEST_F(TouchFixture, AOneShotSubscriberMaySubscribeAgain) {
    MakeHandler();
    int calls = 0;
    // Captured by reference so that the function can name itself. It adds a subscriber while the
    // event is being raised, and that new entry has to wait for the next down: running it in the
    // same pass would add yet another and never finish. Three downs therefore give exactly three
    // calls.
    std::function<void(const FingerTouch&)> again = [&](const FingerTouch&) {
        ++calls;
        Manager().OnNextDown.Add(again);
    };
    Manager().OnNextDown.Add(again);
    for (int i = 0; i < 3; ++i) {
        source->Down(0, {10, 10});
        world->Tick(0.02f);
        source->Up(0, {10, 10});
        world->Tick(0.02f);
    }
    EXPECT_EQ(calls, 3);
}

TEST_F(TouchFixture, TheInverseOfTheWholeScreenAcceptsNothing) {
    settings.touchZoneInverse = true;
    MakeHandler();
    Record();
    // The zone covers the whole screen by default, so its inverse is empty. The points are the
    // origin, the centre and the last pixel of a 1080 x 1920 screen.
    for (Vector2 p : {Vector2(0, 0), Vector2(540, 960), Vector2(1079, 1919)}) {
        source->Down(0, p);
        world->Tick(0.02f);
        source->Up(0, p);
        world->Tick(0.02f);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchFixture, TheZoneIsHalfOpenAndKeepsItsPixelsUntilSetAgain) {
    settings.touchRectArea = engine::Rect(0, 0, 0.5f, 0.5f);
    MakeHandler();
    TouchManager& m = Manager();
    // Half of 1080 x 1920 puts the far edges at x = 540 and y = 960. The near edges belong to the
    // zone and the far ones do not.
    EXPECT_TRUE(m.IsTouchInRectZone({0, 0}));
    EXPECT_TRUE(m.IsTouchInRectZone({539.9f, 959.9f}));
    EXPECT_FALSE(m.IsTouchInRectZone({540, 100}));
    EXPECT_FALSE(m.IsTouchInRectZone({100, 960}));

    // On the doubled screen half the width is 1080, so x = 1000 lies inside only after SetRectZone
    // has turned the fractions into pixels again.
    engine::Screen::SetSize(2160, 3840);
    EXPECT_FALSE(m.IsTouchInRectZone({1000, 100})) << "the zone stays in the old pixels";
    m.SetRectZone(settings.touchRectArea);
    EXPECT_TRUE(m.IsTouchInRectZone({1000, 100}));

    // This setting takes effect without setting the zone again: with it off, even a point far
    // beyond the screen is accepted.
    settings.useRectZone = false;
    EXPECT_TRUE(m.IsTouchInRectZone({5000, 5000}));
}

TEST_F(TouchFixture, MoveTypesWithoutActivationReportAnyMovementOnce) {
    settings.useMoveType = true;
    MakeHandler();
    Record();
    // ActivateMoveTypes has not been called, so both thresholds are still zero and a single pixel
    // of movement is enough.
    EXPECT_EQ(Manager().MoveTypeTresholds, Vector2::zero);
    source->Down(0, {100, 100});
    world->Tick(0.02f);
    source->Move(0, {100, 101});
    world->Tick(0.02f);
    // This 50 px move to the left is far larger than the first one, yet goes unreported because
    // the touch already had its move type.
    source->Move(0, {50, 101});
    world->Tick(0.02f);
    ASSERT_EQ(moves.size(), 1u) << "one move type per touch";
    EXPECT_EQ(moves[0], TouchManager::TouchMoveType::Up);
    EXPECT_EQ(Manager().LastMoveType, TouchManager::TouchMoveType::Up);
}

TEST_F(TouchFixture, ActivatedMoveTypesUseTheSpeedThresholds) {
    MakeHandler();
    Record();
    Manager().ActivateMoveTypes();  // sensitivity 0.5: half a screen per second
    EXPECT_TRUE(settings.useMoveType) << "the shared asset changes";
    EXPECT_EQ(Manager().MoveTypeTresholds, Vector2(540, 960));
    struct Case {
        Vector2 step;  // per 0.02 s frame
        std::vector<TouchManager::TouchMoveType> expected;
    };
    using T = TouchManager::TouchMoveType;
    // The thresholds are speeds, so at 0.02 s a frame 540 px/s means 10.8 px across and 960 px/s
    // means 19.2 px up or down. A step of 10 stays silent, while 11 and -20 report. In the last
    // row both axes exceed their threshold and the horizontal one wins.
    for (const Case& c : {Case{{10, 0}, {}}, Case{{11, 0}, {T::Right}}, Case{{-11, 0}, {T::Left}},
                          Case{{0, -20}, {T::Down}}, Case{{11, 30}, {T::Right}}}) {
        moves.clear();
        source->Down(0, {500, 500});
        world->Tick(0.02f);
        source->Move(0, Vector2(500, 500) + c.step);
        world->Tick(0.02f);
        // The touch has to end before the next row, since a touch reports no more than one move
        // type.
        source->Up(0, Vector2(500, 500) + c.step);
        world->Tick(0.02f);
        EXPECT_EQ(moves, c.expected) << c.step.x << "," << c.step.y;
    }
    // A higher sensitivity asks for less speed: 0.5 gave half the screen per second, and 1 gives
    // thresholds of zero.
    Manager().SetSensitivity(7.0f);
    EXPECT_EQ(Manager().MoveTypeTresholds, Vector2::zero) << "sensitivity is clamped to 1";
    Manager().DeactivateMoveTypes();
    EXPECT_FALSE(settings.useMoveType);
}

TEST_F(TouchFixture, FingerIdsBeyondTheArraysAreSkippedWithoutDisturbingOthers) {
    MakeHandler();  // one slot
    Record();
    // Finger 5 goes down ahead of finger 0, so a pass that stopped at the id without a slot would
    // lose "Down:0".
    source->Down(5, {300, 300});
    source->Down(0, {100, 100});
    world->Tick(0.02f);
    EXPECT_EQ(events, (Events{"Down:0"})) << "finger 5 has no slot, finger 0 is still processed";
    events.clear();
    source->Move(5, {400, 400});
    source->Up(0, {100, 100});
    world->Tick(0.02f);
    // `events` is not cleared between these ticks, so a stray event from the release of finger 5
    // would show up in the comparison too.
    source->Up(5, {400, 400});
    world->Tick(0.02f);
    EXPECT_EQ(events, (Events{"UpNoDrag:0", "Tap:0", "Up:0"}));
}

TEST_F(TouchFixture, AHeldTouchThatBeganOutsideTheZoneRaisesNothing) {
    settings.touchRectArea = engine::Rect(0, 0, 1, 0.5f);
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    Record();
    source->Down(0, {100, 1500});  // outside
    world->Tick(0.02f);
    source->Move(0, {100, 200});  // now inside, but never began for the manager
    world->Tick(0.02f);
    source->Up(0, {100, 200});
    world->Tick(0.02f);
    EXPECT_TRUE(events.empty());
    // The same spot works for a new touch: being ignored belonged to the earlier touch and not to
    // the finger.
    source->Down(0, {100, 200});
    world->Tick(0.02f);
    EXPECT_EQ(events, Events{"Down:0"});
}

TEST_F(TouchFixture, ATouchOutsideTheZoneEndsTheFramesPass) {
    settings.touchRectArea = engine::Rect(0, 0, 1, 0.5f);
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    Record();
    // Finger 0 is inside the zone and has a free slot, yet gets no down event in this frame,
    // because the refused finger ahead of it ends the loop. A finger without a slot, or one taken
    // by the UI, is merely skipped.
    source->Down(1, {100, 1500});  // outside, listed first
    source->Down(0, {100, 100});
    world->Tick(0.02f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchFixture, ReleasingAFingerThatBeganOutsideTheZoneEndsTheTouchState) {
    settings.touchRectArea = engine::Rect(0, 0, 1, 0.5f);
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    Record();
    // The order matters: finger 1 ends the pass when it is refused, so finger 0 has to come first
    // to get its record.
    source->Down(0, {100, 100});   // inside
    source->Down(1, {100, 1500});  // outside: no record
    world->Tick(0.02f);
    // The state counts both fingers on the screen, whereas a record exists only for the one that
    // began inside the zone.
    ASSERT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::DOUBLE);
    ASSERT_FALSE(Manager().currentFinger[1].has_value());
    events.clear();
    source->Up(1, {100, 1500});
    world->Tick(0.02f);
    // The release resets the state to NONE although finger 0 is still down; the state is worked
    // out afresh on the next tick.
    EXPECT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::NONE);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Up:1"), 0) << "no up step without a record";
    world->Tick(0.02f);
    EXPECT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::SINGLE) << "finger 0 still down";
}

TEST_F(TouchFixture, ACancelledTouchLetsGoWithoutTapOrSwipe) {
    MakeHandler();
    Record();
    source->Down(0, {100, 100});
    world->Tick(0.02f);
    // 800 px within a single frame would be long and fast enough for a swipe if the finger were
    // released normally.
    source->Move(0, {900, 100});
    world->Tick(0.02f);
    events.clear();
    source->Cancel(0);
    world->Tick(0.02f);
    // Neither UpNoDrag nor UpAfterDrag is raised, so code that pairs downs with ups has to listen
    // to OnTouchUp.
    EXPECT_EQ(events, Events{"Up:0"});
    EXPECT_FALSE(Manager().currentFinger[0].has_value());
    EXPECT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::NONE);
}

TEST_F(TouchFixture, FingerRecordsFollowTheTouch) {
    MakeHandler();
    std::vector<FingerTouch> held;
    Manager().OnTouchHeld.Add([&](const FingerTouch& f) { held.push_back(f); });
    source->Down(0, {100, 100});
    world->Tick(0.02f);
    source->Move(0, {130, 90});
    world->Tick(0.02f);
    // Nothing is scripted for this tick, so the finger rests: the second record has no delta,
    // while its hold time grows from 0.02 to 0.04 s.
    world->Tick(0.02f);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].start, Vector2(100, 100));
    // Both come to 130 - 100 and 90 - 100 here, because this is the first move since the finger
    // went down.
    EXPECT_EQ(held[0].delta(), Vector2(30, -10));
    EXPECT_EQ(held[0].diff(), Vector2(30, -10));
    EXPECT_FLOAT_EQ(held[0].holdDuration, 0.02f);
    EXPECT_EQ(held[1].delta(), Vector2::zero);
    EXPECT_FLOAT_EQ(held[1].holdDuration, 0.04f);
}

bool FingerZeroOverUi(int pointerId) {
    return pointerId == 0;
}

TEST_F(TouchFixture, OverUiComesFromTheUiHookAndIsFalseWithoutOne) {
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    std::vector<bool> overUi;
    Manager().OnTouchDown.Add([&](const FingerTouch& f) { overUi.push_back(f.isOverUI); });
    source->Down(0, {10, 10});
    world->Tick(0.02f);
    EXPECT_FALSE(TouchManager::IsPointerOverUIElement());
    source->Up(0, {10, 10});
    world->Tick(0.02f);

    // The hook is installed while finger 0 is up, so the touch that follows is the first to be
    // judged by it.
    engine::Input::SetPointerOverUiTest(&FingerZeroOverUi);
    source->Down(0, {10, 10});
    world->Tick(0.02f);
    source->Down(1, {20, 20});
    world->Tick(0.02f);
    EXPECT_TRUE(TouchManager::IsPointerOverUIElement());
    // The hook is static state of the engine's input, so it is removed here instead of being left
    // in place for later tests.
    engine::Input::SetPointerOverUiTest(nullptr);
    // In order: finger 0 without a hook, finger 0 with it, and finger 1, for which the hook
    // answers false.
    EXPECT_EQ(overUi, (std::vector<bool>{false, true, false}));
}

// Claims the strip left of x = 100, so the touch that starts at x = 50 goes to the UI and the one
// at x = 600 to the game.
bool UiOnTheLeftEdge(Vector2 at) {
    return at.x < 100;
}

// A touch the UI took when it went down is not the game's for its whole life, even once it slides
// onto the game; it neither ends the frame's pass nor holds up the other finger.
TEST_F(TouchFixture, ATouchTheUiTookRaisesNothingFromDownToUp) {
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    Record();
    engine::Input::SetUiCaptureTest(&UiOnTheLeftEdge);
    source->Down(0, {50, 500});
    source->Down(1, {600, 500});
    world->Tick(0.02f);
    // At x = 700 the capture test would no longer claim finger 0, so the answer given at its down
    // has to be remembered until it is released.
    source->Move(0, {700, 800});
    source->Move(1, {650, 500});
    world->Tick(0.02f);
    source->Up(0, {700, 800});
    source->Up(1, {650, 500});
    world->Tick(0.02f);
    world->Tick(0.02f);
    EXPECT_EQ(events, (Events{"Down:1", "Held:1", "UpNoDrag:1", "Tap:1", "Up:1"}));

    events.clear();
    source->Down(0, {600, 500});  // the same finger on the game
    world->Tick(0.02f);
    // Removed only after the tick, so the new touch of finger 0 is judged with the capture test
    // still in place.
    engine::Input::SetUiCaptureTest(nullptr);
    EXPECT_EQ(events, (Events{"Down:0"}));
}

TEST_F(TouchFixture, InputOffRaisesNothingAndFreezesTheSwipeTimer) {
    TouchInputHandler* h = MakeHandler(false);
    Record();
    EXPECT_FALSE(h->IsInputActive);
    source->Down(0, {10, 10});
    world->Tick(0.02f);
    EXPECT_TRUE(events.empty());
    source->Up(0, {10, 10});
    world->Tick(0.02f);

    h->SetActive(true);
    source->Down(0, {10, 10});
    world->Tick(0.02f);
    // Taken while input is still on. The half-second tick that follows is long enough to show up
    // clearly if the timer kept running.
    const float timer = Manager().swipeTimer;
    h->SetActive(false);
    world->Tick(0.5f);
    EXPECT_FLOAT_EQ(Manager().swipeTimer, timer);
}

TEST_F(TouchFixture, DelayedActivationWaitsAndIsStoppedBySetActive) {
    TouchInputHandler* h = MakeHandler(false);
    h->SetActiveWithDelay(true, 0.1f);
    // 0.05 s falls short of the delay of 0.1 s, and the next 0.06 s brings the total to 0.11 s,
    // past the limit without resting on exact float equality.
    world->Tick(0.05f);
    EXPECT_FALSE(h->IsInputActive);
    world->Tick(0.06f);
    EXPECT_TRUE(h->IsInputActive);

    h->SetActiveWithDelay(false, 0.1f);
    h->SetActive(true);  // stops the pending one
    // Twice the delay, so a switch-off that was still pending would have taken effect by now.
    world->Tick(0.2f);
    EXPECT_TRUE(h->IsInputActive);
}

TEST_F(TouchFixture, ANewHandlerReplacesTheOldOneAndKeepsTheManager) {
    TouchInputHandler* first = MakeHandler();
    TouchManager* manager = &Manager();
    // A Ref tests false once its object is gone, whereas the raw pointer `first` would dangle and
    // must not be used after the tick.
    engine::Ref<engine::SceneObject> firstObject = first->sceneObject();
    TouchInputHandler* second = MakeHandler();
    EXPECT_EQ(TouchInputHandler::INSTANCE.Get(), second);
    world->Tick(0.02f);
    EXPECT_FALSE(firstObject) << "the older handler's object is destroyed";
    EXPECT_EQ(&Manager(), manager);
}

TEST_F(TouchFixture, TheManagerAskedForBeforeAnyHandlerUsesDefaults) {
    // The capture has to exist before Manager() is called, since the message is logged while the
    // manager is being created.
    engine::LogCapture log;
    TouchManager& m = Manager();
    EXPECT_TRUE(log.Contains("no TouchInputHandler exists yet"));
    EXPECT_EQ(m.currentFinger.size(), 1u);
    EXPECT_EQ(m.InputRect, engine::Rect(0, 0, 1080, 1920));
    m.UpdateTouch();  // no crash, nothing to do
}

// A BaseTouchInput subclass that counts what it receives.
class Counter : public BaseTouchInput {
public:
    int downs = 0, ups = 0, taps = 0, helds = 0, swipes = 0;
    void OnDown(const FingerTouch&) override { ++downs; }
    void OnUp(const FingerTouch&) override { ++ups; }
    void OnTap(const FingerTouch&) override { ++taps; }
    void OnHeld(const FingerTouch&) override { ++helds; }
    void OnSwipe(const SwipeInfo&) override { ++swipes; }
};

TEST_F(TouchFixture, BaseTouchInputListensWhileEnabled) {
    MakeHandler();
    Counter* c = world->CreateObject("Counter")->AddComponent<Counter>();
    // 600 px in three moves of 0.02 s is both a tap and a swipe: the hold is short, the length
    // exceeds 500 px, and without the drag restriction distance does not rule out a tap. Each move
    // frame adds one held call.
    Events all = Flick({100, 100}, {100, 700}, 3, 0.02f);
    EXPECT_EQ(c->downs, 1);
    EXPECT_EQ(c->helds, 3);
    EXPECT_EQ(c->ups, 1);
    EXPECT_EQ(c->taps, 1);
    EXPECT_EQ(c->swipes, 1);
    c->SetEnabled(false);
    // Repeats the same flick, so unchanged counters show that a disabled component no longer
    // receives events.
    all = Flick({100, 100}, {100, 700}, 3, 0.02f);
    EXPECT_EQ(c->downs, 1);
    EXPECT_EQ(c->swipes, 1);
}

TEST_F(TouchFixture, TwoFingerPinchAndTurnWhenDoubleModeIsNotOverridden) {
    settings.overrideDoubleTouchMode = false;
    settings.useTwoFingerTouch = true;
    settings.MaxSimultaneousTouch = 2;
    MakeHandler();
    std::vector<float> pinches, turns;
    Manager().OnPinchHeld.Add([&](float d) { pinches.push_back(d); });
    Manager().OnTurnHeld.Add([&](float d) { turns.push_back(d); });
    source->Down(0, {100, 100});
    source->Down(1, {300, 100});
    world->Tick(0.02f);
    EXPECT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::DOUBLE);
    // The distance grows from 200 to 300 px while both fingers stay on one horizontal line, so the
    // angle does not change.
    source->Move(1, {400, 100});  // apart by 100 more, no turn
    world->Tick(0.02f);
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_FLOAT_EQ(pinches[0], 100.0f);
    EXPECT_TRUE(turns.empty());
    // Finger 1 is 300 px from finger 0 before and after, first to its right and then straight
    // above, which makes 90 degrees of turn and no pinch.
    source->Move(1, {100, 400});  // a quarter turn about finger 0, same distance
    world->Tick(0.02f);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0], 90.0f * PinchDetector::pinchTurnRatio, 1e-3f);
    EXPECT_EQ(pinches.size(), 1u);
    source->Up(1, {100, 400});
    world->Tick(0.02f);
    world->Tick(0.02f);
    EXPECT_EQ(Manager().CurrentTouchState, TouchManager::TouchState::NONE)
        << "left through the two-finger pass";
}

TEST(PinchDetector, SmallChangesAreNoPinchOrTurnAndTurnsTakeTheShortWay) {
    struct Case {
        Vector2 p0, d0, p1, d1;
        float pinchDelta, turnDelta;
    };
    const float r = PinchDetector::pinchTurnRatio;
    // Each row gives two positions with the movement that led to them, so the earlier position is
    // p - d. A distance change of 0.05 is too small and counts as 0; in the second row the
    // distance goes from 8 to 10, a pinch of 2.
    for (const Case& c :
         {Case{{0, 0}, {0, 0}, {10, 0}, {0.05f, 0}, 0, 0}, Case{{0, 0}, {0, 0}, {10, 0}, {2, 0}, 2, 0},
          // From just below +x (350 degrees) to just above (10): +20, not -340.
          Case{{0, 0}, {0, 0}, {9.848f, 1.736f}, {0, 3.472f}, 0, 20 * r}}) {
        // The results are left in static fields, so they have to be read before the next call
        // replaces them.
        PinchDetector::Calculate(c.p0, c.d0, c.p1, c.d1);
        EXPECT_NEAR(PinchDetector::pinchDistanceDelta, c.pinchDelta, 1e-3f);
        // The tolerance is wider than for the pinch because the coordinates of the last row are
        // rounded to three decimals.
        EXPECT_NEAR(PinchDetector::turnAngleDelta, c.turnDelta, 0.05f);
    }
    // Angles run from 0 up to 360, anticlockwise from +x, so straight down is 270 and not -90. Two
    // equal points have no direction and give 0.
    EXPECT_FLOAT_EQ(PinchDetector::Angle({0, 0}, {0, -1}), 270.0f);
    EXPECT_FLOAT_EQ(PinchDetector::Angle({1, 1}, {1, 1}), 0.0f);
}

}  // namespace
}  // namespace DrovaneTools::TouchInput
