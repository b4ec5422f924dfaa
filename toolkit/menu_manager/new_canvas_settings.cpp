/*
 * Binds the private canvas and scaler values to reflected field names and registers the type with
 * the engine.
 */
#include "toolkit/menu_manager/new_canvas_settings.h"

namespace DrovaneTools::Menus {

void NewCanvasSettings::Reflect(engine::TypeBuilder<NewCanvasSettings>& t) {
    // The strings are independent of the C++ names: renaming a member leaves its reflected name as
    // it was, and a new member stays out of reflection until it gets a Field call here.
    t.Field("renderMode", &NewCanvasSettings::renderMode)
        .Field("scaleMode", &NewCanvasSettings::scaleMode)
        .Field("scaleFactor", &NewCanvasSettings::scaleFactor)
        .Field("referenceResolution", &NewCanvasSettings::referenceResolution)
        .Field("screenMatchMode", &NewCanvasSettings::screenMatchMode)
        .Field("matchWidthOrHeight", &NewCanvasSettings::matchWidthOrHeight)
        .Field("physicalUnit", &NewCanvasSettings::physicalUnit)
        .Field("fallbackScreenDPI", &NewCanvasSettings::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &NewCanvasSettings::defaultSpriteDPI)
        .Field("referencePixelsPerUnit", &NewCanvasSettings::referencePixelsPerUnit);
}

SY_REGISTER_TYPE(NewCanvasSettings);

}  // namespace DrovaneTools::Menus
