/*
 * Applies the chosen preset to the particle system, then the authored settings over it, before the
 * base class is created.
 */
#include "game/presentation/effect.h"

namespace StorageYard {

void Effect::OnCreate() {
    // Kept aside because a preset may set playOnAwake itself; the authored value must win.
    const bool awake = playOnAwake;
    switch (preset) {
        case Preset::Poof:
            engine::ParticlePresets::Poof(*this, scale);
            break;
        case Preset::MoneyBlast:
            engine::ParticlePresets::MoneyBlast(*this);
            break;
        case Preset::Shine:
            engine::ParticlePresets::Shine(*this);
            break;
        case Preset::LuckyText:
            if (word.empty())
                engine::ParticlePresets::LuckyText(*this);
            else
                engine::ParticlePresets::LuckyText(*this, word);
            break;
    }
    playOnAwake = awake;
    // False leaves the preset's own looping as it is.
    if (loop) looping = true;
    engine::ParticleSystem::OnCreate();
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::Effect);
