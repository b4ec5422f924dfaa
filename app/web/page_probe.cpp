// What a test driving the page reads while the game runs: Module.syProbe() gives the frame count and
// the character's position, so a check can tell that a finger moved it without reading pixels, and
// the milliseconds the page's frame callbacks took so far (`callbackMs`), the game's share of a
// frame's cost.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/backends/web/web_page.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/trade/player_controller.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* sy_probe() {
    static std::string text;
    nlohmann::json state = {{"frames", engine::Time::frameCount()},
                             {"player", nullptr},
                             {"callbackMs", engine::WebPage::FrameCallbackSeconds() * 1000.0}};
    if (engine::World* world = engine::World::CurrentOrNull()) {
        if (auto* player = world->FindFirstObjectOfType<StorageYard::PlayerController>()) {
            const engine::Vector3 p = player->transform()->position();
            state["player"] = {p.x, p.y, p.z};
        }
    }
    text = state.dump();
    return text.c_str();
}

// clang-format off
EM_JS(void, sy_probe_install, (), {
    Module["syProbe"] = function() { return JSON.parse(UTF8ToString(Module["_sy_probe"]())); };
});
// clang-format on

namespace {
const bool installed = (sy_probe_install(), true);
}  // namespace
