#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace DrovaneTools::Tessel {

// A sliding on/off switch: a track that takes the on or off colour and a knob that slides to
// the right (on) or left (off). A click flips it.
class NiceToggle : public engine::UIBehaviour, public engine::IPointerClickHandler {
public:
    bool value = false;
    std::function<void(bool)> pressed;  // the new value, after every press

    engine::Ref<engine::Image> track;
    engine::Ref<engine::Image> knob;
    engine::Ref<engine::RectTransform> knobRect;
    engine::Color onColor{0.3f, 0.75f, 0.45f, 1.0f};
    engine::Color offColor{0.45f, 0.46f, 0.52f, 1.0f};
    float slideDuration = 0.15f;  // seconds of unscaled time
    float knobInset = 0.5f;       // knob centre, in knob widths from the track's end

    void Initialize(bool startValue);
    void Refresh();   // animates to the current value
    void Teleport();  // snaps to it
    void Press();     // flips the value, tells `pressed`, then animates

    void OnPointerClick(const engine::PointerEventData& e) override;

    // 0 off, 1 on; in between while sliding.
    float position() const { return position_; }

    static void Reflect(engine::TypeBuilder<NiceToggle>& t);

protected:
    void Update() override;

private:
    void Apply();

    float position_ = 0.0f;
    float from_ = 0.0f;
    float elapsed_ = 0.0f;
    bool sliding_ = false;
};

}  // namespace DrovaneTools::Tessel
