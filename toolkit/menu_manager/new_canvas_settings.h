/*
 * Holds a set of canvas and scaler defaults as an engine asset. Code reads the values through the
 * const accessors, while the private fields are opened to the engine by Reflect alone. A freshly
 * constructed object carries the initializers below.
 */
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace DrovaneTools::Menus {

// The canvas and scaler values the menu-authoring tools give a new menu. Not read at run time.
class NewCanvasSettings : public engine::Asset {
public:
    // Inline, so that several source files can include this header without defining the string
    // twice.
    static inline const std::string DefaultSettingsPath =
        "Assets/DrovaneTools/MenuManager/Templates/Settings/DefaultSettings.asset";

    // The engine:: prefix on the return type is needed: inside this class the plain name
    // RenderMode means the accessor.
    engine::RenderMode RenderMode() const { return renderMode; }
    engine::CanvasScaler::ScaleMode ScaleMode() const { return scaleMode; }
    float ScaleFactor() const { return scaleFactor; }
    engine::Vector2 ReferenceResolution() const { return referenceResolution; }
    engine::CanvasScaler::ScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    engine::CanvasScaler::Unit PhysicalUnit() const { return physicalUnit; }
    float FallbackScreenDPI() const { return fallbackScreenDPI; }
    float DefaultSpriteDPI() const { return defaultSpriteDPI; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }

    static void Reflect(engine::TypeBuilder<NewCanvasSettings>& t);

private:
    engine::RenderMode renderMode = engine::RenderMode::ScreenSpaceOverlay;
    engine::CanvasScaler::ScaleMode scaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    // Width, then height: a portrait layout, about 0.46 times as wide as it is tall (946 / 2048).
    engine::Vector2 referenceResolution{946.0f, 2048.0f};
    engine::CanvasScaler::ScreenMatchMode screenMatchMode =
        engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // Accompanies the MatchWidthOrHeight mode chosen above; keep the two in mind together when
    // changing either.
    float matchWidthOrHeight = 0.75f;
    engine::CanvasScaler::Unit physicalUnit = engine::CanvasScaler::Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;
    float referencePixelsPerUnit = 100.0f;
};

}  // namespace DrovaneTools::Menus
