/*
 * Defines the struct that MenuManager only declares, with its starting values and its reflection.
 * Code that creates one or touches its fields must include this header, since menu_manager.h alone
 * leaves the type incomplete.
 */
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/menu_manager/new_canvas_settings.h"

namespace DrovaneTools::Menus {

// What the menu-authoring tools give a new menu. Not read at run time.
struct MenuManager::NewMenuSettings {
    static inline const std::string DEFAULT_MENUS_PATH = "Assets/_Game/Menus";

    // A copy of the default, so editing one object's path leaves DEFAULT_MENUS_PATH unchanged.
    std::string Path = DEFAULT_MENUS_PATH;
    EMenuInstanceMode MenuInstanceMode = EMenuInstanceMode::Persistent;
    int Layer = 5;
    bool CreateSafeArea = true;
    engine::Ref<NewCanvasSettings> CanvasSettings;

    static void Reflect(engine::TypeBuilder<NewMenuSettings>& t) {
        t.Field("Path", &NewMenuSettings::Path)
            .Field("MenuInstanceMode", &NewMenuSettings::MenuInstanceMode)
            .Field("Layer", &NewMenuSettings::Layer)
            .Field("CreateSafeArea", &NewMenuSettings::CreateSafeArea)
            .Field("CanvasSettings", &NewMenuSettings::CanvasSettings);
    }
};

}  // namespace DrovaneTools::Menus

// Stands outside the namespace and so spells the type in full; the reflected name joins outer and
// nested type with '+' instead of "::".
SY_NESTED_TYPE_NAME(DrovaneTools::Menus::MenuManager::NewMenuSettings,
                    "DrovaneTools.Menus.MenuManager+NewMenuSettings");
