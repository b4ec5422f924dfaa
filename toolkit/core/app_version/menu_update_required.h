#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/ui/text.h"
#include "toolkit/menu_manager/menu.h"

namespace DrovaneTools {

// Over everything, taking every touch, with no button: this version may no longer be played.
class MenuUpdateRequired : public Menus::Menu {
public:
    engine::Ref<engine::Text> versionText;  // "Version 0.1.0 · 0.2.0 or later is needed"

    void SetVersions(const std::string& version, const std::string& minimum);

    static void Reflect(engine::TypeBuilder<MenuUpdateRequired>& t);
};

}  // namespace DrovaneTools
