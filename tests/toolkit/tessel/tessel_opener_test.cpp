/*
 * Drives the panel opener with queued keys and simulated touches and checks when the panel is
 * shown, hidden or built. Input is queued first and takes effect in the frames run after it. One
 * fixture starts with a panel already linked to the opener; the other gives it just a template, so
 * the first opening has to build the panel and fill it with the log lines collected until then.
 * That second fixture also installs a manual clock, which makes the times in those lines exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "tessel_fixture.h"
#include "toolkit/tessel/log_line.h"
#include "toolkit/tessel/tessel_opener.h"

namespace tessel_gui_test {
namespace {

using DrovaneTools::Tessel::LogLine;
using DrovaneTools::Tessel::TesselGUI;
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
        // The fingers start 60 units apart and all go down before the next frame, so they arrive
        // together.
        for (int f = 0; f < count; ++f)
            touches->Down(f, {100.0f + 60 * f, 300});
        Frame();
        for (int i = 0; i < frames; ++i) {
            // The drift grows evenly: {0, 120} over 10 frames moves a finger 12 per frame and
            // reaches the full 120 in the last one.
            for (int f = 0; f < count; ++f)
                touches->Move(
                    f, engine::Vector2(100.0f + 60 * f, 300) + drift * static_cast<float>(i + 1) / frames);
            Frame();
        }
        // Lifted where the last move ended, so the release adds no movement of its own.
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
    // The panel is carried from case to case. 10 frames count as a tap and 60 do not; a drift of
    // {6, 6}, about 8.5 units, is tolerated and 120 is not.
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
        // Compared with the state before the gesture, because each tap that counts leaves the
        // panel the other way round for the next case.
        const bool before = gui->shown;
        Fingers(c.fingers, c.frames, c.drift);
        EXPECT_EQ(gui->shown != before, c.toggles);
    }
}

TEST_F(TesselOpenerTest, AFingerHeldFromBeforeMakesItNoTap) {
    touches->Down(9, {400, 100});  // the joystick thumb
    Frame(30);
    // Three new fingers beside the held one. Lifting these three leaves finger 9 down, so the
    // gesture never ends with every finger up.
    Fingers(3, 5);
    EXPECT_FALSE(gui->shown);
    touches->Up(9, {400, 100});
    Frame(2);
    Fingers(3, 5);
    EXPECT_TRUE(gui->shown) << "once every finger was up, a new tap counts";
}

// An opener with the panel's template and no panel yet, as a development run starts.
class LazyOpenerTest : public TesselTest {
protected:
    LazyOpenerTest() {
        engine::SceneObject* holder = world->CreateObject("TesselOpener");
        opener = holder->AddComponent<TesselOpener>();
        // The opener's `gui` stays unset; a template that is merely loaded does not count in
        // Panels().
        opener->panel = engine::Assets::LoadTemplate("tessel/TesselGUI");
        Frame();
    }
    size_t Panels() const { return world->FindObjectsOfType<TesselGUI>().size(); }

    const engine::LogCapture quiet;
    engine::ManualClock clock{engine::UnixMsFromDateTime({2026, 3, 4, 8, 5, 3, 0}), 60};  // 09:05:03 local
    // Declared after `clock`: members are destroyed in reverse order, so the scope ends while the
    // clock it points to still exists.
    const engine::Clock::InstallScope installed{&clock};
    TesselOpener* opener = nullptr;
};

TEST_F(LazyOpenerTest, ThePanelIsBuiltAtTheFirstOpeningWithTheLogSinceTheStart) {
    // Logged at 9:05:03, and the next message a minute later, both before any panel exists. The
    // times checked below must be these, not the time of the opening.
    engine::Log::Error("broke");
    clock.AdvanceSeconds(60);
    engine::Log::Message("later");
    world->CreateObject("Probe")->AddComponent<Probe>();
    Frame(3);
    EXPECT_EQ(Panels(), 0u) << "nothing is built while nobody opens it";

    engine::Input::QueueKeyDown(engine::Key::F1);
    Frame();
    ASSERT_NE(opener->gui.Get(), nullptr);
    TesselGUI* panel = opener->gui.Get();
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(Panels(), 1u);
    clock.AdvanceSeconds(60);
    engine::Log::Warning("after");
    Frame(2);
    EXPECT_EQ(panel->minions.size(), 1u) << "the probe's block, as a panel that was always there lists it";
    // The lines from before it was built, with the times they were logged, below the newer ones.
    std::vector<std::string> lines;
    for (const auto& line : panel->logs)
        lines.push_back(line->line);
    // Guards the indexing below. The count is a minimum because other lines may be logged too,
    // which is also why the warning is searched for and not expected at a fixed index.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "<sprite name=error> [9:5:3] broke");
    EXPECT_EQ(lines[1], "<sprite name=log> [9:6:3] later");
    const auto after = std::find(lines.begin(), lines.end(), "<sprite name=warning> [9:7:3] after");
    EXPECT_NE(after, lines.end());
    EXPECT_GT(after - lines.begin(), 1);
    // The list runs oldest first and the siblings the other way: with 3 lines, logs[0] sits at
    // index 2 and logs[2] at index 0.
    for (size_t i = 0; i < panel->logs.size(); ++i)
        EXPECT_EQ(panel->logs[i]->transform()->GetSiblingIndex(),
                  static_cast<int>(panel->logs.size() - 1 - i))
            << "newest first: " << lines[i];

    engine::Input::QueueKeyDown(engine::Key::F1);
    Frame();
    EXPECT_FALSE(panel->shown);
    engine::Input::QueueKeyDown(engine::Key::F1);
    Frame();
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(Panels(), 1u) << "built once";
}

TEST_F(LazyOpenerTest, ThePageKeepsTheLatestLinesWhenMoreCameBeforeItWasBuilt) {
    for (size_t i = 0; i < TesselGUI::kMaxLogLines + 20; ++i)
        engine::Log::Message("line " + std::to_string(i));
    ASSERT_TRUE(opener->Open());
    const auto& logs = opener->gui->logs;
    ASSERT_EQ(logs.size(), TesselGUI::kMaxLogLines);
    EXPECT_EQ(logs.front()->line, "<sprite name=log> [9:5:3] line 20") << "the oldest went";
    EXPECT_EQ(logs.back()->line,
              "<sprite name=log> [9:5:3] line " + std::to_string(TesselGUI::kMaxLogLines + 19));
}

TEST_F(LazyOpenerTest, ATemplateWithoutAPanelOpensNothingAndSaysSo) {
    const engine::LogCapture log;
    opener->panel = engine::Assets::LoadTemplate("tessel/LogLine");
    // The template itself loads, so the failure below comes from its having no TesselGUI on it.
    ASSERT_NE(opener->panel.Get(), nullptr);
    EXPECT_FALSE(opener->Open());
    EXPECT_EQ(opener->gui.Get(), nullptr);
    EXPECT_TRUE(log.Contains("has no TesselGUI"));
    Frame();
    EXPECT_EQ(Panels(), 0u);
    opener->panel = engine::Assets::LoadTemplate("tessel/TesselGUI");
    engine::Log::Message("still kept");
    ASSERT_TRUE(opener->Open()) << "a good template later still opens";
    // A failed opening does not end the collecting: a line logged after it still reaches the panel
    // built later.
    EXPECT_EQ(opener->gui->logs.back()->line, "<sprite name=log> [9:5:3] still kept");
}

}  // namespace
}  // namespace tessel_gui_test
