#include "app/game_start.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/inspector_launch.h"
#include "app/run_tape.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/render/font.h"
#include "examples/example_scene.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/core/startup.h"
#include "toolkit/pooling/pooler.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"

namespace app {
namespace {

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

}  // namespace

bool StartGame(engine::World& world, const Options& options, GameSession& session) {
    session.TakeDigestAtQuit(world);
    if (session.tape) session.tape->BeforeStart();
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
        if (ReportAnyDataFailures() || !InstallInspector(world, options)) return false;
        if (session.tape) session.tape->AfterStart(world);
        return true;
    }
    const bool started = session.Start(world, options) && InstallInspector(world, options);
    if (ReportAnyDataFailures() || !started) return false;
    if (session.tape) session.tape->AfterStart(world);
    return true;
}

}  // namespace app
