#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"

namespace StorageYard {

// An authored particle effect of the trade scenes: it sets up a particle system on its object from
// one of the game's presets at creation, and plays it on demand.
class TradeEffect : public engine::Component {
public:
    enum class Preset { Poof = 0, MoneyBlast = 1 };

    Preset preset = Preset::Poof;

    void Play();
    // Null before creation.
    engine::ParticleSystem* particles() const { return particles_.Get(); }

    static void Reflect(engine::TypeBuilder<TradeEffect>& t) {
        t.Field("preset", &TradeEffect::preset).Method("Play", &TradeEffect::Play);
    }
    friend void ReflectEnum(engine::EnumBuilder<Preset>& e) {
        e.Value("Poof", Preset::Poof).Value("MoneyBlast", Preset::MoneyBlast);
    }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> particles_;
};

}  // namespace StorageYard
