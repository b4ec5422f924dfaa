/*
 * Runs one endless routine, begun in Start, that writes an interpolated offset into the materials
 * once per frame and pauses between sweeps. The settings are read again as it runs, so changing
 * them affects a sweep in progress. Empty renderer entries and renderers without a material are
 * skipped.
 */
#include "toolkit/effects/light_ray_move.h"

#include "engine/core/time.h"
#include "engine/render/material.h"

namespace DrovaneTools::Effects {

void LightRayMove::Reflect(engine::TypeBuilder<LightRayMove>& t) {
    t.Field("lightrayMats", &LightRayMove::lightrayMats)
        .Field("moveDuration", &LightRayMove::moveDuration)
        .Field("waitDuration", &LightRayMove::waitDuration)
        .Field("startValue", &LightRayMove::startValue)
        .Field("endValue", &LightRayMove::endValue);
}

void LightRayMove::Start() {
    StartRoutine(Sweep());
}

engine::Routine LightRayMove::Sweep() {
    for (;;) {
        for (float t = 0.0f; t < moveDuration;) {
            // Computed before t advances, so a sweep begins exactly at startValue; from -100 to
            // 100 over 1 second, t = 0.25 gives -50.
            valueToLerp = startValue + (endValue - startValue) * t / moveDuration;
            t += engine::Time::deltaTime();
            // Each renderer's own material: a shared one would sweep every mesh that uses it.
            for (const auto& renderer : lightrayMats)
                if (engine::MeshRenderer* r = renderer.Get())
                    if (engine::Material* material = r->material())
                        material->SetFloat(engine::Material::kLightRayOffset, valueToLerp);
            co_await engine::Wait::NextFrame();
        }
        valueToLerp = endValue;
        co_await engine::Wait::Seconds(waitDuration);
    }
}

SY_REGISTER_TYPE(LightRayMove);

}  // namespace DrovaneTools::Effects
