#include "app/inspector_launch.h"

#include <cstdio>

#include "app/options.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/input/input_recording.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/tessel/tessel_gui.h"
#include "toolkit/tessel/tessel_opener.h"

namespace app {
namespace {

constexpr const char* kBroken =
    "storage-yard: cannot start: the inspector's template \"tessel/TesselGUI\" is broken (errors above)\n";

}  // namespace

bool InstallInspector(engine::World& world, const Options& options) {
    const DrovaneTools::BuildSetting* build = DrovaneTools::BuildSetting::Instance();
    const bool development = build && build->BuildType == DrovaneTools::BuildType::Development;
    if (!development) {
        if (!options.inspector) return true;
        std::fprintf(
            stderr, "storage-yard: cannot start: --inspector needs a Development build, and this run is %s\n",
            build ? BuildTypeName(build->BuildType).c_str() : "without build settings");
        return false;
    }
    // Nobody can open it in a run without a window, so such a run builds none unless asked to. A
    // replay builds what the recorded run built.
    const bool headless = options.replay ? !options.replay->windowed : options.headless;
    if (headless && !options.inspector) return true;
    engine::ObjectTemplate* panel = engine::Assets::LoadTemplate("tessel/TesselGUI");
    if (!panel) {
        std::fprintf(stderr, "%s", kBroken);
        return false;
    }
    // The panel itself is built when it is first opened: until then it would only slow the start
    // and every frame.
    engine::SceneObject* holder = world.CreateObject("TesselOpener");
    holder->KeepAcrossSceneLoads();
    auto* opener = holder->AddComponent<DrovaneTools::Tessel::TesselOpener>();
    opener->panel = panel;
    if (options.inspector && !opener->Open()) {
        std::fprintf(stderr, "%s", kBroken);
        return false;
    }
    return true;
}

}  // namespace app
