/*
 * Loads the singleton assets first, without the world, then hands the world to singleton creation
 * and lastly to SDK setup.
 */
#include "toolkit/core/startup.h"

#include "toolkit/core/design_patterns/singleton_asset.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"
#include "toolkit/sdk/sdk_setup.h"

namespace DrovaneTools {

void RunStartup(engine::World& world) {
    SingletonAsset<>::LoadAll();
    SingletonAutoInitialize<>::CreateAll(world);
    Drovane::SDKSetup::SetupSDK(world);
}

}  // namespace DrovaneTools
