#pragma once

#include "engine/data/reflection.h"

namespace DrovaneTools::Menus {

// How long a menu lives; reached as MenuManager::EMenuInstanceMode.
enum class EMenuInstanceMode {
    Persistent = 0,  // lives as long as the manager
    Transient = 1,   // unloaded every time it finishes hiding
    Managed = 2,     // created on demand, unloaded by UnloadAllManagedMenus
};

inline void ReflectEnum(engine::EnumBuilder<EMenuInstanceMode>& e) {
    e.Value("Persistent", EMenuInstanceMode::Persistent)
        .Value("Transient", EMenuInstanceMode::Transient)
        .Value("Managed", EMenuInstanceMode::Managed);
}

}  // namespace DrovaneTools::Menus
