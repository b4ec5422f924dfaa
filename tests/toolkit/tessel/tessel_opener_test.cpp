/*
 * Drives the panel opener with scripted keys and fingers and watches whether the panel's `shown`
 * flag flips. The fixture puts the opener on the same scene object as the GUI, and each test then
 * queues input and runs frames. Input is picked up when a frame runs, so a key or touch change
 * needs a Frame before the check that follows it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "tessel_fixture.h"
#include "toolkit/tessel/tessel_opener.h"

namespace tessel_gui_test {
namespace {

using DrovaneTools::Tessel::TesselOpener;

class TesselOpenerTest : public TesselTest {
protected:
    TesselOpenerTest() {
        MakeGui();
        gui->sceneObject()->AddComponent<TesselOpener>()->gui = gui;
        Frame();
    }
    // Fingers down at once, held for `frames`, each moved by `drift`, then lifted together.
    void Fingers(int count, int frames, engine::Vector2 drift = {}) {
        for (int f = 0; f < count; ++f)
            touches->Down(f, {100.0f + 60 * f, 300});
        Frame();
        for (int i = 0; i < frames; ++i) {
            // Positions are absolute, counted from the start point: a drift of {0, 120} over 10
            // frames gives y = 312, 324 and so on to 420, where the finger also lifts.
            for (int f = 0; f < count; ++f)
                touches->Move(
                    f, engine::Vector2(100.0f + 60 * f, 300) + drift * static_cast<float>(i + 1) / frames);
            Frame();
        }
        for (int f = 0; f < count; ++f)
            touches->Up(f, engine::Vector2(100.0f + 60 * f, 300) + drift);
        Frame(2);
    }
    const engine::LogCapture quiet;
};

TEST_F(TesselOpenerTest, F1OpensAndClosesThePanel) {
    ASSERT_FALSE(gui->shown);
    engine::Input::QueueKeyDown(engine::Key::F1);
    Frame();
    EXPECT_TRUE(gui->shown);
    engine::Input::QueueKeyDown(engine::Key::F2);
    Frame();
    EXPECT_TRUE(gui->shown) << "only F1";
    engine::Input::QueueKeyDown(engine::Key::F1);
    Frame();
    EXPECT_FALSE(gui->shown);
}

TEST_F(TesselOpenerTest, AThreeFingerTapTogglesAndOtherGesturesDoNot) {
    struct Case {
        const char* name;
        int fingers;
        int frames;
        engine::Vector2 drift;
        bool toggles;
    };
    const Case cases[] = {
        {"three fingers, quick", 3, 10, {}, true},
        {"two fingers", 2, 10, {}, false},
        {"four fingers", 4, 10, {}, false},
        {"three fingers held a second", 3, 60, {}, false},
        {"three fingers that slide", 3, 10, {0, 120}, false},
        {"three fingers that barely move", 3, 10, {6, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel keeps its state from case to case, so a case looks for a change, not for open
        // or closed.
        const bool before = gui->shown;
        Fingers(c.fingers, c.frames, c.drift);
        EXPECT_EQ(gui->shown != before, c.toggles);
    }
}

// Id 9 stays clear of ids 0 to 2, which Fingers uses here, so the tap adds to the held finger
// instead of replacing it.
TEST_F(TesselOpenerTest, AFingerHeldFromBeforeMakesItNoTap) {
    touches->Down(9, {400, 100});  // the joystick thumb
    Frame(30);
    Fingers(3, 5);
    EXPECT_FALSE(gui->shown);
    touches->Up(9, {400, 100});
    Frame(2);
    Fingers(3, 5);
    EXPECT_TRUE(gui->shown) << "once every finger was up, a new tap counts";
}

}  // namespace
}  // namespace tessel_gui_test
