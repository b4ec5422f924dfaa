#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace StorageYard {

// A cartoon hand drawn over the whole screen that follows the first finger, presses down when it
// touches and lifts off when it lets go, with a ring fading in under the fingertip: recorded
// footage then shows where the player touched. It lives on a full-screen overlay canvas, so every
// position here is in screen pixels. Its animations run on real time, so they look the same
// whatever the game's speed, paused included.
class UAHand : public engine::Component {
public:
    // One selectable hand picture.
    struct Asset {
        std::string sprite;      // PNG under the asset folder
        engine::Vector2 offset;  // where the picture sits from the fingertip, in pivot units

        static void Reflect(engine::TypeBuilder<Asset>& t) {
            t.Field("sprite", &Asset::sprite).Attr("assetFile", "sprite").Field("offset", &Asset::offset);
        }
    };

    engine::Ref<engine::RectTransform> self;      // the root; follows the finger
    engine::Ref<engine::RectTransform> pivot;     // picture and its animation; shown while pressed
    engine::Ref<engine::RectTransform> imageRT;   // the picture, placed at the asset's offset
    engine::Ref<engine::RectTransform> circleRT;  // the ring under the fingertip
    engine::Ref<engine::Image> circleImage;
    engine::Ref<engine::Image> image;

    float lerp = 10.0f;       // follow rate of the root, per second
    float size = 10.0f;       // base scale of the pivot
    float circleSize = 2.0f;  // ring scale relative to the pivot
    float angle = 45.0f;      // tilt of the hand, degrees
    bool active = true;       // reacts to the pointer
    std::vector<Asset> assets;
    float duration = 1.0f;  // seconds of the press and of the release
    engine::AnimationCurve rotationCurve;
    engine::AnimationCurve positionCurve;
    engine::AnimationCurve sizeCurve;

    // This frame's pose of the pivot, and the animation state.
    engine::Vector3 pivotPosition;
    engine::Vector3 pivotRotation;
    engine::Vector3 pivotSize;
    float timer = 0.0f;  // seconds left of the running animation
    float circleOpacity = 0.0f;
    bool descending = false;  // pressing
    bool ascending = false;   // releasing
    int index = 0;            // the selected entry of assets

    void Activate();
    // Stops following the pointer and lifts the hand off, as at a release.
    void Deactivate();
    // The next picture of assets, back to the first after the last.
    void Change();

    // Real seconds of this frame, cut at the World's longest frame as the game clock is: what the
    // scaled frame time divided by the time scale gives, but defined when the game is paused.
    float RealFrameTime() const;

    static void Reflect(engine::TypeBuilder<UAHand>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void BeginPress();
    void BeginRelease();
    void Animate(float step);
    void ApplyPose();
};

}  // namespace StorageYard
