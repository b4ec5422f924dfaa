#include "app/game_state_digest.h"

#include "engine/data/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/state_digest.h"
#include "game/flow/currency.h"
#include "toolkit/tessel/tessel_gui.h"
#include "toolkit/tessel/tessel_opener.h"

namespace app {

std::string GameStateDigest(const engine::World& world) {
    engine::StateDigest digest;
    // The debug inspector is a developer's overlay that windowed development runs and the page
    // build and headless runs do not: it is no part of the game, so a seed gives one digest in all.
    digest.AddWorld(world, [](const engine::SceneObject& root) {
        return root.GetComponent<DrovaneTools::Tessel::TesselGUI>() != nullptr ||
               root.GetComponent<DrovaneTools::Tessel::TesselOpener>() != nullptr;
    });
    // Only what was loaded counts: looking the money up must not load it.
    if (const auto* money = dynamic_cast<const StorageYard::Currency*>(engine::Assets::Find("Money")))
        digest.AddRounded("money", money->Value(), 1e-3);
    else
        digest.AddAbsent("money");
    if (engine::Prefs::HasKey("level"))
        digest.AddInt("level", engine::Prefs::GetInt("level"));
    else
        digest.AddAbsent("level");
    return digest.Hex();
}

}  // namespace app
