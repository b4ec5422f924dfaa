// An object template as the game reads it (assets/templates/<name>.json, beside the shipped ones it
// may nest): bad data is refused with a message, and what loads instantiates into a started world,
// clones and lives through frames without a crash or a broken engine check.
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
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
            if (const engine::Ref<engine::SceneObject> instance = authored->Instantiate()) {
                world->Tick(1.0f / 60.0f);
                // A live copy cloned as the pools clone theirs (unless the frame destroyed it), then a
                // frame with both.
                if (instance) engine::Instantiate(*instance.Get());
                world->Tick(1.0f / 60.0f);
            }
        } else if (engine::Assets::Failures().empty()) {
            sy_fuzz::Fail("refused without being recorded as a failure");
        }
    }
    engine::Assets::Clear();
    return 0;
}
