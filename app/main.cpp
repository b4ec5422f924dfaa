#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio_choice.h"
#include "app/commands.h"
#include "app/game_session.h"
#include "app/inspector_launch.h"
#include "app/options.h"
#include "app/windowed_run.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/backends/sdl/sdl_paths.h"
#include "engine/backends/sqlite/sqlite_prefs_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "examples/example_scene.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/core/startup.h"
#include "toolkit/pooling/pooler.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"

namespace {

// A level limit without a frame limit still ends: ten minutes of game time per level asked for.
constexpr uint64_t kFramesPerLevelAtMost = 60 * 60 * 10;

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Broken authored data stops the program with its errors already logged, instead of running on
// half-loaded data (without its menus, say).
bool ReportDataFailures() {
    std::vector<std::string> failed = engine::Assets::Failures();
    // The bundled fonts draw every label; they are loaded now rather than at the first label.
    if (!engine::Font::Default(false)) failed.push_back(engine::Font::kRegularFile);
    if (!engine::Font::Default(true)) failed.push_back(engine::Font::kBoldFile);
    if (failed.empty()) return false;
    std::string names;
    for (const std::string& name : failed)
        names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "storage-yard: cannot start: broken data in %s under %s (errors above)\n",
                 names.c_str(), engine::Assets::Folder().c_str());
    return true;
}

// The same once the run has loaded what it needs: what it did not load is read too, so a broken file
// stops every run, not only the one that would need it (an example scene, a capture run).
bool ReportAnyDataFailures() {
    engine::Assets::LoadAll();
    engine::CheckSceneFiles();
    return ReportDataFailures();
}

// Start-up and the game's scene, shared by the headless and the windowed run. Everything the
// scene loads is loaded here, so broken data stops the program before its first frame.
bool StartGame(engine::World& world, const app::Options& options, app::GameSession& session) {
    session.TakeDigestAtQuit(world);
    world.SetSceneSource(engine::AssetSceneSource());
    world.SetStepwiseSceneSource(engine::AssetStepwiseSceneSource());
    // Before start-up loads the build settings, so the SDK and everything after read the override.
    DrovaneTools::BuildSetting::SetBuildTypeOverride(options.buildType);
    // Before the SDK comes up and picks its ad backend.
    Drovane::Internal::Advertisement::AdvertisementBackendChoice::SetRunOverride(options.ads);
    DrovaneTools::Pooling::Pooler::SetEnabled(!options.noPool);
    DrovaneTools::RunStartup(world);
    if (ReportDataFailures()) return false;
    if (options.buildType && !DrovaneTools::BuildSetting::Instance()) {
        std::fprintf(stderr,
                     "storage-yard: cannot start: --build-type needs the build settings, and "
                     "resources/%s.json is missing under %s\n",
                     DrovaneTools::BuildSetting::kSingletonAssetAttribute.Filename,
                     engine::Assets::Folder().c_str());
        return false;
    }
    if (!options.scene.empty()) {
        // --scene: a toolkit example in place of the game.
        const DrovaneTools::Examples::ExampleScene* example =
            DrovaneTools::Examples::FindExampleScene(options.scene);
        if (!example->build(world)) {
            std::fprintf(stderr,
                         "storage-yard: cannot start: the example scene '%s' failed to build "
                         "(errors above)\n",
                         options.scene.c_str());
            return false;
        }
        return !ReportAnyDataFailures() && app::InstallInspector(options);
    }
    const bool started = session.Start(world, options) && app::InstallInspector(options);
    return !ReportAnyDataFailures() && started;
}

int RunHeadless(const app::Options& options) {
    app::ApplyScreenOptions(options);
    // Wall-clock time follows the simulation; a seeded run starts at an instant of its own seed.
    const engine::SystemClock system;
    engine::SimulatedClock clock(
        options.seed ? engine::SimulatedClock::StartForSeed(*options.seed) : system.UnixMilliseconds(),
        system.UtcOffsetMinutes());
    const engine::Clock::InstallScope clockScope(&clock);
    const engine::AudioOutput::InstallScope audio(app::ChooseAudioBackend(options, false));
    engine::World world;
    // No renderer: nothing looks at the frames, so the render and UI systems skip building them.
    const engine::RenderSystem::RendererScope drawing(nullptr);
    app::GameSession session;
    if (!StartGame(world, options, session)) return 1;
    uint64_t frames = options.frames;
    if (!frames)
        frames = options.levels ? options.levels * kFramesPerLevelAtMost : app::kDefaultHeadlessFrames;
    engine::HeadlessRunner runner(world);
    runner.SetClock(&clock);
    const engine::RunStats stats = runner.Run(frames);
    nlohmann::json summary = session.Summary(stats, world);
    if (!options.scene.empty()) summary["scene"] = options.scene;
    const std::string shortfall = session.Shortfall();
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
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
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
    }
    engine::UseSqlitePrefs(engine::DataFolder::File(engine::SqlitePrefsStore::kFileName));
    return options.headless ? RunHeadless(options) : app::RunWindowed(options, &StartGame);
}
