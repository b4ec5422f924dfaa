// A data asset file as the game reads it (assets/data/<name>.json, beside the shipped ones it may
// refer to), and the game's tuning texts read as its controller reads them: bad data is refused with
// a message, never a crash, and what loads writes out in a form that loads again to the same fields.
#include "engine/data/assets.h"
#include "engine/data/json_text.h"
#include "engine/data/reflection.h"
#include "fuzz/support/fuzz_support.h"
#include "game/flow/game_parameters.h"
#include "game/flow/ua_scenario.h"

namespace {

std::string FirstError(const engine::ReadContext& ctx) {
    return ctx.errors().empty() ? "(no message)" : ctx.errors().front();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    const std::string& assets = sy_fuzz::MirrorAssets();
    const std::string_view text = sy_fuzz::Text(data, size);
    sy_fuzz::WriteFile(assets + "/data/Fuzz.json", text);
    engine::Asset* asset = engine::Assets::Load("Fuzz");
    const bool loads = asset != nullptr;
    // The game's own reading of the tuning's texts, as its controller does at start-up.
    if (auto* parameters = dynamic_cast<StorageYard::GameParameters*>(asset))
        parameters->ParseItemsSpawnData();
    if (auto* scenario = dynamic_cast<StorageYard::UAScenario*>(asset)) scenario->ParseStoragesData();
    if (!loads && engine::Assets::Failures().empty())
        sy_fuzz::Fail("refused without being recorded as a failure");
    engine::Assets::Clear();
    if (loads) {
        // One copy alive at a time, each freed as its owner would: assets with ids give a copy whose id
        // is taken a new one.
        engine::Json parsed;
        std::string error;
        engine::JsonText::Parse(text, parsed, error);
        engine::ReadContext ctx("the file");
        std::unique_ptr<engine::Asset> loaded = engine::Assets::FromJson(parsed, "Fuzz", ctx);
        if (!loaded) sy_fuzz::Fail("loads by name but not from its text: " + FirstError(ctx));
        const engine::Json written = engine::Assets::ToJson(*loaded);
        loaded->OnDestroy();
        loaded.reset();
        engine::ReadContext again("the written form");
        std::unique_ptr<engine::Asset> reloaded = engine::Assets::FromJson(written, "Fuzz", again);
        if (!reloaded)
            sy_fuzz::Fail("its written form does not load: " + FirstError(again) + "\n" + written.dump());
        const engine::Json rewritten = engine::Assets::ToJson(*reloaded);
        reloaded->OnDestroy();
        if (rewritten != written)
            sy_fuzz::Fail("its written form loads to other fields:\n" + written.dump() + "\n" +
                          rewritten.dump());
    }
    engine::Assets::Clear();
    return 0;
}
