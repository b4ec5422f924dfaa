// An object template as the game reads it (assets/templates/<name>.json, beside the shipped ones it
// may nest): bad data is refused with a message, and what loads instantiates into a started world
// and lives through a frame without a crash or a broken engine check.
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    const std::string& assets = sy_fuzz::MirrorAssets();
    sy_fuzz::WriteFile(assets + "/templates/Fuzz.json", sy_fuzz::Text(data, size));
    {
        std::unique_ptr<engine::World> world = sy_fuzz::StartedWorld();
        engine::World::CurrentScope current(*world);
        if (const engine::ObjectTemplate* authored = engine::Assets::LoadTemplate("Fuzz")) {
            if (authored->Instantiate()) world->Tick(1.0f / 60.0f);
        } else if (engine::Assets::Failures().empty()) {
            sy_fuzz::Fail("refused without being recorded as a failure");
        }
    }
    engine::Assets::Clear();
    return 0;
}
