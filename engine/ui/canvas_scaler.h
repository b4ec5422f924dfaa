/*
 * Holds the settings from which a canvas's scale factor is computed. uiScaleMode decides which of
 * them are read; the rest are ignored until the mode changes.
 */
#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// How a canvas turns its units into screen pixels.
class CanvasScaler final : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    // With w and h as screen size over reference size, Expand takes the smaller, so the canvas is
    // never smaller than the reference on either axis. Shrink takes the larger, so it is never
    // bigger.
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    // Read only in ScaleWithScreenSize; a side of zero or less makes the factor 1.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, blended logarithmically
    Unit physicalUnit = Unit::Points;
    // Used by ConstantPhysicalSize when the screen reports no positive density.
    float fallbackScreenDPI = 96.0f;
    // ComputeScaleFactor reads neither this nor referencePixelsPerUnit, so changing them leaves
    // the scale factor as it is.
    float defaultSpriteDPI = 96.0f;
    float referencePixelsPerUnit = 100.0f;

    // Pixels per canvas unit for a screen of this size and density (0 dpi: unknown).
    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);

    friend void ReflectEnum(EnumBuilder<ScaleMode>& e) {
        e.Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
            .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize)
            .Value("ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize);
    }
    friend void ReflectEnum(EnumBuilder<ScreenMatchMode>& e) {
        e.Value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
            .Value("Expand", ScreenMatchMode::Expand)
            .Value("Shrink", ScreenMatchMode::Shrink);
    }
    friend void ReflectEnum(EnumBuilder<Unit>& e) {
        e.Value("Centimeters", Unit::Centimeters)
            .Value("Millimeters", Unit::Millimeters)
            .Value("Inches", Unit::Inches)
            .Value("Points", Unit::Points)
            .Value("Picas", Unit::Picas);
    }
};

}  // namespace engine
