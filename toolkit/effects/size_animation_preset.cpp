/*
 * Lists the preset's settings for reflection and registers the type; the names are separate
 * strings, so renaming a member does not change them.
 */
#include "toolkit/effects/size_animation_preset.h"

namespace DrovaneTools::Effects {

void SizeAnimationPreset::Reflect(engine::TypeBuilder<SizeAnimationPreset>& t) {
    t.Field("curve", &SizeAnimationPreset::curve)
        .Field("duration", &SizeAnimationPreset::duration)
        .Field("loop", &SizeAnimationPreset::loop)
        .Field("mode", &SizeAnimationPreset::mode);
}

SY_REGISTER_TYPE(SizeAnimationPreset);

}  // namespace DrovaneTools::Effects
