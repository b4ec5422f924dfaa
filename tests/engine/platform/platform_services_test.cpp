/*
 * Checks the static platform services for haptics, screen and application state. The tests call
 * static functions and read the outcome back through a recorder, a log capture, a hook or a
 * getter. Because this state outlives a test body, the tests restore what they changed or rely on
 * a new World to bring back the defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

TEST(Haptics, PatternsReachTheInstalledBackendUnlessSwitchedOff) {
    World world;
    auto recorder = std::make_shared<RecordingHaptics>();
    Haptics::Install(recorder);
    Haptics::Selection();
    Haptics::Success();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::HeavyImpact();
    // Only the impact made while the switch is off is dropped, so six calls leave five entries.
    // The switch is static and has to be turned on again.
    Haptics::SetEnabled(false);
    Haptics::HeavyImpact();
    Haptics::SetEnabled(true);
    EXPECT_EQ(recorder->patterns(),
              (std::vector<HapticPattern>{HapticPattern::Selection, HapticPattern::Success,
                                          HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                          HapticPattern::HeavyImpact}));

    // Taking the backend away puts the desktop's log line back.
    Haptics::Install(nullptr);
    LogCapture log;
    Haptics::MediumImpact();
    EXPECT_TRUE(log.Contains("[Haptics] MediumImpact"));
    EXPECT_EQ(recorder->played().size(), 5u);
}

TEST(Screen, SafeAreaDefaultsToTheWholeScreenAndSleepTimeoutReachesTheHook) {
    Screen::Reset();
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
    EXPECT_FLOAT_EQ(Screen::dpi(), 0.0f);
    Screen::SetSafeArea({0, 0, 1080, 2260});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2260));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));

    // Static storage lets the hook write here without a capture.
    static int applied = 0;
    Screen::SetSleepHook([](int timeout) { applied = timeout; });
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(applied, SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    Screen::SetSleepHook(nullptr);
    Screen::Reset();
}

TEST(Application, FrameRateAndFocusBelongToOneRun) {
    {
        // The inner scope ends the first run before the next World is built, so neither the rate
        // of 30 nor the lost focus may carry over.
        World world;
        Application::SetTargetFrameRate(30);
        EXPECT_EQ(Application::EffectiveFrameRate(), 30);
        Application::SetFocused(false);
    }
    World next;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    // A target of -1 resolves to 60, whereas the explicit 30 was used as given.
    EXPECT_EQ(Application::EffectiveFrameRate(), 60);
    EXPECT_TRUE(Application::isFocused());
    Application::Quit();
    EXPECT_TRUE(next.isQuitting());
}

}  // namespace
}  // namespace engine
