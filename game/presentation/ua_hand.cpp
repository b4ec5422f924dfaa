/*
 * Turns the pointer's state into the pose of the hand, once per frame. Update builds a base pose,
 * lets Animate add the running press or release to it, then reads the pointer, which may move the
 * root or start an animation, and at last ApplyPose writes the result to the transforms. Since
 * Animate runs before the pointer is read, a press begun in this frame shows its first animated
 * step in the next one. The two flags choose the animation and timer counts it down from duration.
 */
#include "game/presentation/ua_hand.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "toolkit/mobile_inputs/mobile_inputs.h"
#include "toolkit/tessel/tessel.h"

namespace StorageYard {

using DrovaneTools::MobileInputs::MobileInputs;
using DrovaneTools::Tessel::Tessel;

void UAHand::Reflect(engine::TypeBuilder<UAHand>& t) {
    t.Field("self", &UAHand::self)
        .Field("pivot", &UAHand::pivot)
        .Field("imageRT", &UAHand::imageRT)
        .Field("circleRT", &UAHand::circleRT)
        .Field("circleImage", &UAHand::circleImage)
        .Field("image", &UAHand::image)
        .Field("lerp", &UAHand::lerp)
        .Field("size", &UAHand::size)
        .Attr(Tessel::Command(2.0f, 30.0f))
        .Field("circleSize", &UAHand::circleSize)
        .Attr(Tessel::Command(0.25f))
        .Field("angle", &UAHand::angle)
        .Attr(Tessel::Command(-180.0f, 180.0f))
        .Field("active", &UAHand::active)
        .Field("assets", &UAHand::assets)
        .Field("duration", &UAHand::duration)
        .Field("rotationCurve", &UAHand::rotationCurve)
        .Field("positionCurve", &UAHand::positionCurve)
        .Field("sizeCurve", &UAHand::sizeCurve)
        .Method("Activate", &UAHand::Activate)
        .Attr(Tessel::Command("Follow the finger"))
        .Method("Deactivate", &UAHand::Deactivate)
        .Attr(Tessel::Command("Lift the hand off and stop following"))
        .Method("Change", &UAHand::Change)
        .Attr(Tessel::Command("The next hand picture"));
}

void UAHand::Activate() {
    active = true;
}

// The release still plays after active turns false, because Update calls Animate whether or not
// the pointer is followed.
void UAHand::Deactivate() {
    active = false;
    BeginRelease();
}

// With three assets the index goes 0, 1, 2, 0. An empty list or a negative index gives 0, and
// Update checks the range again before it reads the list.
void UAHand::Change() {
    const int count = static_cast<int>(assets.size());
    index = index >= 0 && index + 1 < count ? index + 1 : 0;
}

float UAHand::RealFrameTime() const {
    // The scaled frame time is the real one, cut at the World's cap, times the scale: dividing gives
    // back the cut real time, which is what is used directly, so a scale of 0 divides nothing.
    return std::min(engine::Time::unscaledDeltaTime(), world().maximumDeltaTime);
}

void UAHand::Start() {
    const std::pair<const char*, bool> required[] = {
        {"self", bool(self)},
        {"pivot", bool(pivot)},
        {"imageRT", bool(imageRT)},
        {"circleRT", bool(circleRT)},
        {"circleImage", bool(circleImage)},
        {"image", bool(image)},
    };
    // The first missing reference is logged and disables the component, so Update can use all six
    // without checks.
    for (const auto& [name, present] : required) {
        if (present) continue;
        engine::Log::Error(
            std::string("UAHand: the field \"") + name + "\" names nothing; the hand stays off", this);
        SetEnabled(false);
        return;
    }
    // As if a release had just run out: the first frame ends it and hides the pivot.
    descending = false;
    ascending = true;
    timer = 0.0f;
}

void UAHand::Update() {
    const float step = RealFrameTime();
    // The pose starts from where the root was before this frame's follow, so the pivot trails the
    // root by one frame.
    pivotPosition = self->transform()->position();
    // Rotation and size start afresh here because Animate adds to the rotation and leaves both
    // alone when nothing is running.
    pivotRotation = engine::Vector3();
    pivotSize = engine::Vector3(size, size, size);
    Animate(step);
    pivotRotation.z += angle;

    MobileInputs::Tick();
    if (active) {
        const engine::Vector3 finger(MobileInputs::position.x, MobileInputs::position.y, 0.0f);
        // A new touch puts the root straight under the finger, so the hand does not slide over
        // from the last touch.
        if (MobileInputs::down) {
            pivot->sceneObject()->SetActive(true);
            self->transform()->SetPosition(finger);
            BeginPress();
        } else if (MobileInputs::up) {
            BeginRelease();
        } else if (MobileInputs::hold) {
            engine::Transform* root = self->transform();
            // Covers a share of the remaining way: at lerp 10 a frame of 0.02 s covers 0.2 of it,
            // and the clamp keeps a frame longer than 0.1 s from overshooting the finger.
            root->SetPosition(
                engine::Vector3::Lerp(root->position(), finger, engine::Mathf::Clamp01(step * lerp)));
            root->SetAsLastSibling();
            if (index >= 0 && index < static_cast<int>(assets.size())) {
                const Asset& selected = assets[static_cast<size_t>(index)];
                if (image->sprite != selected.sprite) image->SetSprite(selected.sprite);
                imageRT->transform()->SetLocalPosition(
                    engine::Vector3(selected.offset.x, selected.offset.y, 0.0f));
            }
        }
    }
    ApplyPose();
}

// Starts from the full duration even if a release is still running, and clears the other flag so
// that the two never run together.
void UAHand::BeginPress() {
    descending = true;
    ascending = false;
    timer = duration;
}

void UAHand::BeginRelease() {
    descending = false;
    ascending = true;
    timer = duration;
}

// Progress comes from the time left: with duration 1 and timer at 0.75 after the step, a press is
// at 0.25 and a release at 0.75, so the release runs the same curves backwards. A duration of 0
// goes straight to the end branch and divides nothing. The end branch runs one frame after the
// timer runs out and leaves Update's base pose as it is.
void UAHand::Animate(float step) {
    const engine::Vector3 up = engine::Vector3::up;  // screen up under the overlay
    // The pose at progress t of the press or release; `lift` scales the curve's rise.
    auto pose = [&](float t, float lift) {
        pivotPosition += up * (positionCurve.Evaluate(t) * lift);
        pivotRotation += engine::Vector3(0.0f, 0.0f, rotationCurve.Evaluate(t));
        const float s = size * sizeCurve.Evaluate(t);
        pivotSize = engine::Vector3(s, s, s);
        image->color.a = t;
        circleOpacity = t;
    };
    if (descending) {
        if (timer > 0.0f) {
            timer -= step;
            pose(1.0f - timer / duration, size);
        } else {
            circleOpacity = 1.0f;
            descending = false;
        }
    } else if (ascending) {
        if (timer > 0.0f) {
            timer -= step;
            // The release's lift is in pixels, not scaled by size as the press's is.
            pose(timer / duration, 1.0f);
        } else {
            circleOpacity = 0.0f;
            ascending = false;
            pivot->sceneObject()->SetActive(false);
        }
    }
}

void UAHand::ApplyPose() {
    engine::Transform* p = pivot->transform();
    p->SetRotation(engine::Quaternion::Euler(pivotRotation.x, pivotRotation.y, pivotRotation.z));
    p->SetPosition(pivotPosition);
    p->SetLocalScale(pivotSize);
    // The ring repeats the pivot's scale times circleSize: with size 10 and circleSize 2 it is
    // scaled by 20 at rest.
    circleRT->transform()->SetLocalScale(pivotSize * circleSize);
    circleImage->color.a = circleOpacity;
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::UAHand);
