/*
 * Creation reuses or adds a particle system, lets the chosen preset set it up, and then stores the
 * reference that playing depends on.
 */
#include "game/trade/trade_effect.h"

#include "engine/scene/scene_object.h"

namespace StorageYard {

void TradeEffect::OnCreate() {
    engine::ParticleSystem* system = GetComponent<engine::ParticleSystem>();
    if (!system) system = sceneObject()->AddComponent<engine::ParticleSystem>();
    switch (preset) {
        case Preset::Poof:
            engine::ParticlePresets::Poof(*system);
            break;
        case Preset::MoneyBlast:
            engine::ParticlePresets::MoneyBlast(*system);
            break;
    }
    particles_ = system;
}

void TradeEffect::Play() {
    // Does nothing before creation, while the reference is null.
    if (particles_) particles_->Play();
}

SY_REGISTER_TYPE(TradeEffect);

}  // namespace StorageYard
