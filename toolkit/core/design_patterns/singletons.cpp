/*
 * Holds the two start-up lists that the registration macros fill during static initialisation, and
 * the passes that later walk them to create components or load assets.
 */
#include "engine/data/resources.h"
#include "toolkit/core/design_patterns/singleton_asset.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools {

std::vector<SingletonAutoInitialize<>::Registration>& SingletonAutoInitialize<>::Registry() {
    // Built on the first call, so registrars in different .cpp files can run in any order and
    // still find a live list.
    static std::vector<Registration> registry;
    return registry;
}

void SingletonAutoInitialize<>::CreateAll(engine::World& world) {
    for (const Registration& r : Registry()) {
        engine::SceneObject* host = world.CreateObject(r.typeName);
        r.addComponent(*host);
        host->KeepAcrossSceneLoads();
    }
}

std::vector<SingletonAsset<>::Registration>& SingletonAsset<>::Registry() {
    static std::vector<Registration> registry;
    return registry;
}

void SingletonAsset<>::LoadAll() {
    for (const Registration& r : Registry()) {
        if (!r.filename) continue;
        auto* asset = engine::Resources::Load<SingletonAsset<>>(r.filename);
        if (asset) asset->Initialize();
    }
}

}  // namespace DrovaneTools
