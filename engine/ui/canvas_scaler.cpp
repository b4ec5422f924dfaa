/*
 * Turns screen size and DPI into pixels per canvas unit, falling back to 1 for settings that are
 * zero or negative because Canvas::UpdateRoot divides the screen size by the result.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Attr("range", {0, 1})
        .Field("physicalUnit", &CanvasScaler::physicalUnit)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}
SY_REGISTER_TYPE(CanvasScaler);

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        case ScaleMode::ScaleWithScreenSize: {
            // Keeps the divisions below from hitting zero and the logarithms from getting zero or
            // a negative ratio.
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
                screen.y <= 0.0f)
                return 1.0f;
            const float w = screen.x / referenceResolution.x;
            const float h = screen.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending in log space makes 0.5 treat doubling one side like halving the other.
                    const float t = Mathf::Clamp01(matchWidthOrHeight);
                    // A blend of 0 follows the width and 1 the height. For 1600x300 against a
                    // reference of 800x600, w is 2 and h is 0.5; halfway, the logs 1 and -1 meet
                    // at 0 and the factor is 1, where a plain average would give 1.25.
                    return Mathf::Exp2(Mathf::Log2(w) + (Mathf::Log2(h) - Mathf::Log2(w)) * t);
                }
                case ScreenMatchMode::Expand:
                    // The smaller ratio keeps the canvas at least as large as the reference on
                    // both axes: 1600x600 against 800x600 gives factor 1 and a 1600x600 canvas.
                    return std::min(w, h);
                case ScreenMatchMode::Shrink:
                    // The larger ratio keeps the canvas within the reference: the same screen
                    // gives factor 2 and an 800x300 canvas.
                    return std::max(w, h);
            }
            // Reached only when screenMatchMode holds none of the values handled above.
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A screen that reports no positive DPI uses the fallback.
            const float screenDpi = dpi > 0.0f ? dpi : fallbackScreenDPI;
            float unitsPerInch = 72.0f;
            switch (physicalUnit) {
                case Unit::Centimeters:
                    unitsPerInch = 2.54f;
                    break;
                case Unit::Millimeters:
                    unitsPerInch = 25.4f;
                    break;
                case Unit::Inches:
                    unitsPerInch = 1.0f;
                    break;
                case Unit::Points:
                    unitsPerInch = 72.0f;
                    break;
                case Unit::Picas:
                    unitsPerInch = 6.0f;
                    break;
            }
            // Pixels per inch over units per inch leaves pixels per unit: 144 DPI in points gives
            // 144 / 72 = 2.
            const float factor = screenDpi / unitsPerInch;
            return factor > 0.0f ? factor : 1.0f;
        }
    }
    return 1.0f;
}

}  // namespace engine
