// The game's level in progress (<data folder>/level.save) as the yard brings it back at start-up:
// a save that does not fit this build's data or row is set aside and a fresh row starts; one that
// fits rebuilds its row. Either way, no crash and no broken engine check over the first frames.
#include "engine/data/assets.h"
#include "engine/data/json_text.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/prefs/prefs.h"
#include "fuzz/support/fuzz_support.h"
#include "game/flow/level_resume.h"
#include "toolkit/core/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    sy_fuzz::MirrorAssets();
    const std::string_view text = sy_fuzz::Text(data, size);
    sy_fuzz::WriteFile(engine::DataFolder::File("level.save"), text);
    // The level counter at the save's level, as after the run that wrote it, so that a save can get
    // past the level check to the row's own checks and the restore.
    engine::Json parsed;
    std::string error;
    if (engine::JsonText::Parse(text, parsed, error) && parsed.is_object() && parsed.contains("level") &&
        parsed["level"].is_number_integer() && parsed["level"] >= 1 && parsed["level"] <= 100000)
        engine::Prefs::SetInt("level", parsed["level"].get<int>());
    {
        auto world = std::make_unique<engine::World>();
        world->SetSceneSource(engine::AssetSceneSource());
        engine::World::CurrentScope current(*world);
        DrovaneTools::RunStartup(*world);
        StorageYard::LevelResume::enabled = true;
        if (!world->LoadScene("Yard")) sy_fuzz::Fail("the shipped yard does not load");
        for (int frame = 0; frame < 3; ++frame)
            world->Tick(1.0f / 60.0f);
    }
    engine::Assets::Clear();
    return 0;
}
