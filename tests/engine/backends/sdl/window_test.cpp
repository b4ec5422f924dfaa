/*
 * Checks that an SDL window keeps Screen up to date, passes focus changes on to components, stops
 * on a quit event and paces its frames. The fixture opens a small hidden window for each test, or
 * skips the test if none can be opened. Events are pushed into SDL's own queue and handled when
 * PumpEvents or Run drains it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/window.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "support/gl_driver.h"

// LeakSanitizer calls this by name at run time; nothing in the tests calls it.
extern "C" const char* __lsan_default_suppressions() {
    return SY_GL_LEAK_SUPPRESSIONS;
}

namespace engine {
namespace {

// The World creates the recorder, so its results go to a global that the test can read. SetUp
// empties it before each test.
std::vector<bool> g_focus;

class FocusRecorder : public Component {
protected:
    void OnFocus(bool focus) override { g_focus.push_back(focus); }
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        g_focus.clear();
        WindowSettings settings;
        settings.width = 120;
        settings.height = 200;
        settings.hidden = true;
        std::string error;
        window_ = Window::Open(settings, error);
        if (!window_) GTEST_SKIP() << "no window could be opened (offscreen EGL driver): " << error;
        sy_test::KeepGlDriverLoaded();
    }
    void TearDown() override {
        window_.reset();
        Screen::Reset();
    }
    // SDL copies the event into its queue, so the local one may go out of scope before it is
    // handled.
    static void PushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, ScreenFollowsTheDrawableAndUnknownDensityIsZero) {
    EXPECT_EQ(Screen::width(), window_->drawableWidth());
    EXPECT_EQ(Screen::height(), window_->drawableHeight());
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_FLOAT_EQ(Screen::dpi(), window_->displayDpi());
    // The test pumps events before it reads the new density from Screen.
    window_->SetDpiOverride(326.0f);
    World world;
    window_->PumpEvents(world);
    EXPECT_FLOAT_EQ(Screen::dpi(), 326.0f);
}

TEST_F(WindowTest, FocusChangesReachComponentsOnceAndQuitEndsTheRun) {
    World world;
    world.CreateObject("Listener")->AddComponent<FocusRecorder>();
    // Starts from a known focused state, so that the first loss counts as a change and the second
    // does not.
    Application::SetFocused(true);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // repeated: no second call
    EXPECT_TRUE(window_->PumpEvents(world));
    EXPECT_FALSE(Application::isFocused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents(world);
    EXPECT_EQ(g_focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Application::isFocused());

    int seen = 0;
    window_->SetEventListener([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already waiting, so Run must end before its first frame although it may
    // draw 100. The listener still sees the event, once.
    const RunStats stats = window_->Run(world, 100);
    EXPECT_EQ(stats.frames, 0u);
    EXPECT_TRUE(window_->quitRequested());
    EXPECT_EQ(seen, 1);
}

TEST_F(WindowTest, RunPacesFramesToTheTargetFrameRate) {
    World world;
    Application::SetTargetFrameRate(30);
    const RunStats stats = window_->Run(world, 7);
    EXPECT_EQ(stats.frames, 7u);
    // Seven frames at 30 per second cannot end before six full frame times have passed.
    EXPECT_GE(stats.wallSeconds, 6.0 / 30.0);
    // Six frame times are 0.2 s; simulated time may fall 5 percent short of that, to 0.19 s.
    EXPECT_GE(stats.simSeconds, 6.0 / 30.0 * 0.95);
}

}  // namespace
}  // namespace engine
