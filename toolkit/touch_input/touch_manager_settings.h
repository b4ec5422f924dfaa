/*
 * Holds the touch manager's tunables as a reflected asset whose defaults track one finger over the
 * whole screen, with pinch, move types and the drag test off. The manager reads the switches and
 * limits as it needs them, but converts the zone and slot count when it is built and the
 * sensitivity when move types are activated.
 */
#pragma once

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/math/rect.h"

namespace DrovaneTools::TouchInput {

// Tuning of the touch manager, shared by reference.
class TouchManagerSettings : public engine::Asset {
public:
    bool useRectZone = true;
    bool touchZoneInverse = false;
    engine::Rect touchRectArea{0, 0, 1, 1};  // fractions of the screen's width and height
    // Also bounds the finger ids accepted: 2 admits ids 0 and 1.
    int MaxSimultaneousTouch = 1;
    // Wins over useTwoFingerTouch: pinch and turn need this off and that on.
    bool overrideDoubleTouchMode = true;
    bool useTwoFingerTouch = false;
    bool useMoveType = false;
    // Higher reacts to slower movement; values above 1 act as 1.
    float moveTypeSensitivity = 0.5f;
    bool useDragRestriction = false;
    float dragTreshold = 0.1f;
    // Seconds; a hold of exactly this long is still a tap.
    float TapTreshold = 0.1f;
    float swipeMaxDuration = 1.0f;
    // Pixels, not scaled to the screen; a swipe of exactly this length counts.
    float swipeMinLength = 500.0f;

    static void Reflect(engine::TypeBuilder<TouchManagerSettings>& t) {
        t.Field("useRectZone", &TouchManagerSettings::useRectZone)
            .Field("touchZoneInverse", &TouchManagerSettings::touchZoneInverse)
            .Field("touchRectArea", &TouchManagerSettings::touchRectArea)
            .Attr(engine::InRange(0, 1))
            .Field("MaxSimultaneousTouch", &TouchManagerSettings::MaxSimultaneousTouch)
            .Attr(engine::AtLeast(1))
            .Field("overrideDoubleTouchMode", &TouchManagerSettings::overrideDoubleTouchMode)
            .Field("useTwoFingerTouch", &TouchManagerSettings::useTwoFingerTouch)
            .Field("useMoveType", &TouchManagerSettings::useMoveType)
            .Field("moveTypeSensitivity", &TouchManagerSettings::moveTypeSensitivity)
            .Attr(engine::AtLeast(0))
            .Field("useDragRestriction", &TouchManagerSettings::useDragRestriction)
            .Field("dragTreshold", &TouchManagerSettings::dragTreshold)
            .Attr(engine::AtLeast(0))
            .Field("TapTreshold", &TouchManagerSettings::TapTreshold)
            .Attr(engine::AtLeast(0))
            .Field("swipeMaxDuration", &TouchManagerSettings::swipeMaxDuration)
            .Attr(engine::AtLeast(0))
            .Field("swipeMinLength", &TouchManagerSettings::swipeMinLength)
            .Attr(engine::AtLeast(0));
    }
};

}  // namespace DrovaneTools::TouchInput
