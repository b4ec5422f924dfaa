#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio_choice.h"
#include "app/commands.h"
#include "app/game_session.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/run_tape.h"
#include "app/windowed_run.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/backends/sdl/sdl_paths.h"
#include "engine/backends/sqlite/sqlite_prefs_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace {

// A level limit without a frame limit still ends: ten minutes of game time per level asked for.
constexpr uint64_t kFramesPerLevelAtMost = 60 * 60 * 10;

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

int RunHeadless(const app::Options& options) {
    app::ApplyScreenOptions(options);
    // Wall-clock time follows the simulation; a seeded run starts at an instant of its own seed.
    const engine::SystemClock system;
    engine::SimulatedClock clock(
        options.replay ? options.replay->clockStartMs
        : options.seed ? engine::SimulatedClock::StartForSeed(*options.seed)
                       : system.UnixMilliseconds(),
        options.replay ? options.replay->utcOffsetMinutes : system.UtcOffsetMinutes());
    const engine::Clock::InstallScope clockScope(&clock);
    const engine::AudioOutput::InstallScope audio(app::ChooseAudioBackend(options, false));
    app::RunTape tape(options);  // outlives the world, which holds its frame hook
    if (std::string error; !tape.Open(error)) {
        std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
        return 1;
    }
    engine::World world;
    // No renderer: nothing looks at the frames, so the render and UI systems skip building them.
    const engine::RenderSystem::RendererScope drawing(nullptr);
    app::GameSession session;
    session.tape = &tape;
    if (!app::StartGame(world, options, session)) return 1;
    uint64_t frames = options.frames;
    if (!frames)
        frames = options.levels ? options.levels * kFramesPerLevelAtMost : app::kDefaultHeadlessFrames;
    // A replay plays every recorded frame (a windowed run that was closed by hand has no limit).
    if (options.replay) frames = options.replay->frameCount;
    engine::HeadlessRunner runner(world);
    runner.SetClock(&clock);
    if (tape.active())
        runner.SetBeforeFrame([&](float& frameTime) { return tape.BeforeFrame(world, frameTime, nullptr); });
    const engine::RunStats stats = runner.Run(frames);
    nlohmann::json summary = session.Summary(stats, world);
    if (!options.scene.empty()) summary["scene"] = options.scene;
    const std::string parted = tape.Finish(summary);
    // A replay that parts from its recording is not short of the levels it asked for; it is wrong.
    const std::string shortfall = parted.empty() ? session.Shortfall() : parted;
    world.Quit();
    engine::Prefs::Save();

    std::cout << summary.dump() << std::endl;
    const std::string unsaved = app::UnsavedDataMessage();
    if (!unsaved.empty()) std::fprintf(stderr, "storage-yard: %s\n", unsaved.c_str());
    if (!shortfall.empty()) std::fprintf(stderr, "storage-yard: %s\n", shortfall.c_str());
    return shortfall.empty() && unsaved.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AssetFolder::SetProgramFolder(engine::SdlPaths::ProgramFolder());
    if (!args.empty()) {
        if (const app::Command* command = app::FindCommand(args[0])) {
            args.erase(args.begin());
            return command->run(args);
        }
    }
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "storage-yard: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    app::Options options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (!options.replayFile.empty()) {
        std::string error;
        options.replay = app::LoadRecording(options.replayFile, error);
        app::Options replayed;
        if (!options.replay || !app::ReplayOptions(options, replayed, error)) {
            std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
            return 1;
        }
        options = replayed;
    }
    // A replay without --data-dir plays in a folder of its own, gone when it ends.
    std::unique_ptr<app::ScratchFolder> scratch;
    if (options.replay && options.dataDir.empty()) {
        std::string error;
        scratch = app::ScratchFolder::Create(error);
        if (!scratch) {
            std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
            return 1;
        }
        options.dataDir = scratch->path();
    }
    // The game logs every step of its economy; a player's terminal shows only what went wrong.
    engine::Log::SetEchoLevel(options.verbose ? engine::LogType::Message : engine::LogType::Warning);
    engine::Random::InitState(options.seed ? *options.seed : SeedFromClock());
    {
        std::vector<std::string> dirArgs;
        if (!options.dataDir.empty()) dirArgs = {"--data-dir", options.dataDir};
        std::string error;
        const std::string dir = app::TakeDataDir(dirArgs, error);
        if (!error.empty()) {
            std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
            return 2;
        }
        engine::DataFolder::Set(dir);
        engine::Font::SetCacheFolder(engine::DataFolder::File("cache"));
        // Atlases baked at build time beside the program: even a first start does not rasterise.
        if (const std::string program = engine::SdlPaths::ProgramFolder(); !program.empty())
            engine::Font::SetBakedFolder(program + "baked-fonts");
    }
    if (options.replay) {
        // The run starts from the recording's preferences and saves, not from what a folder holds.
        if (std::string error; !app::IsEmptyFolder(engine::DataFolder::Path(), error)) {
            std::fprintf(stderr, "storage-yard: %s\n", error.c_str());
            return 1;
        }
    }
    engine::UseSqlitePrefs(engine::DataFolder::File(engine::SqlitePrefsStore::kFileName));
    if (options.replay) {
        if (std::string error; !app::WriteRecordedStartState(*options.replay, error)) {
            std::fprintf(stderr, "storage-yard: cannot replay %s: %s\n", options.replayFile.c_str(), error.c_str());
            return 1;
        }
    }
    return options.headless ? RunHeadless(options) : app::RunWindowed(options, &app::StartGame);
}
