#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace sy_test {

// The shipped yard after the program's start-up, on a 540 x 960 screen (or the one a derived test
// sets before SetUp): seeded, in-memory preferences, a manual wall clock, recorded analytics and
// haptics, fingers from a script.
class ShippedYardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    int screenWidth = 540;
    int screenHeight = 960;
    std::optional<engine::Rect> safeArea;  // none: the whole screen

    void SetUp() override {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Clock::Install(&clock);
        recorder = Drovane::Services::AnalyticsRecorder::Install();
        engine::Haptics::Install(haptics);
        engine::Random::InitState(7);
        engine::Screen::SetSize(screenWidth, screenHeight);
        if (safeArea) engine::Screen::SetSafeArea(*safeArea);
        world = std::make_unique<engine::World>();
        world->SetSceneSource(engine::AssetSceneSource());
        DrovaneTools::RunStartup(*world);
        BeforeYardLoads();
        ASSERT_TRUE(world->LoadScene("Yard"));
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
    }
    void TearDown() override {
        world.reset();
        engine::Input::SetSource(nullptr);
        engine::Haptics::Install(nullptr);
        Drovane::Services::AnalyticsServices::UseJournal();
        engine::Clock::Install(nullptr);
        engine::Screen::Reset();
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }

    // What a fixture sets up for the world before the yard's components are created.
    virtual void BeforeYardLoads() {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick(kFrame);
    }
    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <class Predicate>
    bool RunUntil(Predicate done, float seconds) {
        // The limit counts whole frames: 0.5 seconds allows 30 ticks, and 0.01 allows none. The
        // predicate is asked after each tick, so one that already holds still costs a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            world->Tick(kFrame);
            if (done()) return true;
        }
        return false;
    }

    // Installed by address, so TearDown has to uninstall it before the fixture is destroyed.
    engine::ManualClock clock;
    std::shared_ptr<Drovane::Services::AnalyticsRecorder> recorder;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedTouchSource> touches;
};

}  // namespace sy_test
