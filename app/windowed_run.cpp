#include "app/windowed_run.h"

#include "app/audio_choice.h"
#include "app/game_session.h"
#include "app/commands.h"
#include "app/process_clock.h"
#include "app/run_tape.h"

#include <SDL.h>

#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/backends/sdl/sdl_haptics.h"
#include "engine/backends/sdl/sdl_keyboard.h"
#include "engine/backends/sdl/sdl_text_input.h"
#include "engine/backends/sdl/sdl_touch_source.h"
#include "engine/backends/sdl/window.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"

namespace app {

void ApplyScreenOptions(const Options& options) {
    engine::Screen::SetSize(options.screenWidth ? options.screenWidth : kDefaultScreenWidth,
                            options.screenHeight ? options.screenHeight : kDefaultScreenHeight);
    if (options.dpi > 0.0f) engine::Screen::SetDpi(options.dpi);
    if (options.safeArea) {
        const SafeAreaOption& a = *options.safeArea;
        engine::Screen::SetSafeArea({a.x, a.y, a.width, a.height});
    } else if (!options.screenWidth) {
        engine::Screen::SetSafeArea({0, kDefaultSafeAreaBottom, float(kDefaultScreenWidth),
                                     float(kDefaultScreenHeight) - kDefaultSafeAreaBottom - kDefaultSafeAreaTop});
    }
}

int RunWindowed(const Options& options, StartFunction start) {
    ApplyScreenOptions(options);
    // The sound device opens on a thread of its own while the window and its GL driver load: both
    // mostly wait on the system (on a phone, either may take tens of milliseconds). Nothing of it
    // is logged or played before it is taken below.
    std::future<OpenedAudioDevice> audioDevice;
    if (!options.mute) audioDevice = std::async(std::launch::async, &OpenAudioDevice);
    // The bundled fonts load (their atlases read and checked against the font files) on a thread of
    // their own while the window and its GL driver come up; nothing draws or logs text before then.
    std::future<void> fonts = std::async(std::launch::async, [] {
        engine::Font::Default(false);
        engine::Font::Default(true);
    });
    engine::WindowSettings settings;
    settings.width = engine::Screen::width();
    settings.height = engine::Screen::height();
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    fonts.get();
    if (!window) {
        std::fprintf(stderr,
                     "storage-yard: cannot open a window: %s.\n"
                     "Run without a window with --headless, or under a virtual display: xvfb-run -a "
                     "storage-yard ...\n",
                     error.c_str());
        return 1;
    }
    if (options.dpi > 0.0f) window->SetDpiOverride(options.dpi);
    // The shader programs are kept beside the font atlases, so a later start compiles none.
    std::unique_ptr<engine::GlesRenderer> renderer =
        engine::GlesRenderer::Create(error, engine::DataFolder::File("cache"));
    if (!renderer) {
        std::fprintf(stderr, "storage-yard: cannot draw in the window: %s\n", error.c_str());
        return 1;
    }
    renderer->SetCaptureFrames(!options.screenshot.empty());
    engine::Log::Message("Renderer: " + renderer->description());

    // A device that can rumble plays the haptic patterns; otherwise they stay log lines.
    const engine::Haptics::InstallScope haptics(engine::SdlHaptics::Create());
    const engine::AudioOutput::InstallScope audio(
        ChooseAudioBackend(options, audioDevice.valid() ? audioDevice.get() : OpenedAudioDevice{}));

    // A recorded or replayed run keeps its wall clock in step with its frames, as a headless run
    // does, so everything timed by the clock (the gap between ads) plays the same again.
    RunTape tape(options);
    if (!tape.Open(error)) {
        std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
        return 1;
    }
    const engine::SystemClock system;
    engine::SimulatedClock clock(options.replay ? options.replay->clockStartMs : system.UnixMilliseconds(),
                                 options.replay ? options.replay->utcOffsetMinutes : system.UtcOffsetMinutes());
    std::optional<engine::Clock::InstallScope> clockScope;
    if (tape.active()) clockScope.emplace(&clock);

    int code = 0;
    {
        engine::World world;
        // A replay plays the recording's input; the window's goes nowhere.
        if (!options.replay) {
            auto touches = std::make_shared<engine::SdlTouchSource>();
            engine::Input::SetSource(touches);
            engine::SdlTextInput::Install();
            window->SetEventListener([touches](const SDL_Event& e) {
                touches->HandleEvent(e);
                if (!engine::SdlTextInput::HandleEvent(e)) engine::SdlKeyboard::HandleEvent(e);
            });
        }
        const engine::RenderSystem::RendererScope drawing(renderer.get());
        GameSession session;
        session.tape = &tape;
        if (!start(world, options, session)) {
            window->SetEventListener({});
            return 1;
        }
        if (tape.active())
            window->SetBeforeFrame([&](float& frameTime) { return tape.BeforeFrame(world, frameTime, &clock); });
        // The first frame on its own, to know when the player first saw the game.
        engine::RunStats stats = window->Run(world, 1);
        const double firstFrameSeconds = SecondsSinceProcessStart();
        if (options.frames != 1 && !world.isQuitting()) {
            const engine::RunStats rest = window->Run(world, options.frames ? options.frames - 1 : 0);
            stats.frames += rest.frames;
            stats.simSeconds += rest.simSeconds;
            stats.wallSeconds += rest.wallSeconds;
        }
        nlohmann::json summary = session.Summary(stats, world);
        summary["firstFrameSeconds"] = firstFrameSeconds;
        const engine::GlesRenderer::Stats drawn = renderer->lastFrameStats();
        summary["lastFrameGlCalls"] = drawn.glCalls;
        summary["lastFrameDraws"] = drawn.draws;
        summary["lastFrameTriangles"] = drawn.triangles;
        if (!options.scene.empty()) summary["scene"] = options.scene;
        const std::string parted = tape.Finish(summary);
        const std::string shortfall = parted.empty() ? session.Shortfall() : parted;
        world.Quit();
        engine::Prefs::Save();
        window->SetEventListener({});
        window->SetBeforeFrame({});

        if (!options.screenshot.empty()) {
            engine::CapturedImage image;
            if (!renderer->Capture(image)) {
                std::fprintf(stderr, "storage-yard: no frame was drawn, so no screenshot was written\n");
                code = 1;
            } else if (!engine::WritePng(options.screenshot, image, error)) {
                std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
                code = 1;
            }
        }
        std::cout << summary.dump() << std::endl;
        if (code == 0 && !shortfall.empty()) {
            std::fprintf(stderr, "storage-yard: %s\n", shortfall.c_str());
            code = 1;
        }
        if (const std::string unsaved = UnsavedDataMessage(); !unsaved.empty()) {
            std::fprintf(stderr, "storage-yard: %s\n", unsaved.c_str());
            code = 1;
        }
    }
    renderer.reset();
    return code;
}

}  // namespace app
