#include "toolkit/core/startup.h"

#include "toolkit/core/design_patterns/singleton_asset.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools {

void RunStartup(engine::World& world) {
    SingletonAsset<>::LoadAll();
    SingletonAutoInitialize<>::CreateAll(world);
}

}  // namespace DrovaneTools
