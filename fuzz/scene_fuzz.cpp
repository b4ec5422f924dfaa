// A scene file as the game reads it (assets/scenes/<name>.json, using the shipped templates and data):
// bad data is refused with a message and nothing of it comes alive; what loads lives through a
// frame without a crash or a broken engine check.
#include "engine/data/assets.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    const std::string& assets = sy_fuzz::MirrorAssets();
    sy_fuzz::WriteFile(assets + "/scenes/Fuzz.json", sy_fuzz::Text(data, size));
    {
        std::unique_ptr<engine::World> world = sy_fuzz::StartedWorld();
        engine::World::CurrentScope current(*world);
        if (world->LoadScene("Fuzz")) {
            world->Tick(1.0f / 60.0f);
        } else if (engine::Assets::Failures().empty()) {
            sy_fuzz::Fail("refused without being recorded as a failure");
        }
    }
    engine::Assets::Clear();
    return 0;
}
