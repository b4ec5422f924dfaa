#pragma once

#include <string>

#include "engine/data/reflection.h"
#include "engine/render/particle_system.h"

namespace StorageYard {

// A particle effect authored in data: one of the engine's preset looks, sized and worded.
class Effect : public engine::ParticleSystem {
public:
    enum class Preset { Poof = 0, MoneyBlast = 1, Shine = 2, LuckyText = 3 };

    Preset preset = Preset::Poof;
    float scale = 1.0f;  // Poof only
    std::string word;    // LuckyText only; empty keeps the preset's word
    bool loop = false;   // emit again and again while playing

    friend void ReflectEnum(engine::EnumBuilder<Preset>& e) {
        e.Value("Poof", Preset::Poof)
            .Value("MoneyBlast", Preset::MoneyBlast)
            .Value("Shine", Preset::Shine)
            .Value("LuckyText", Preset::LuckyText);
    }
    static void Reflect(engine::TypeBuilder<Effect>& t) {
        t.Field("preset", &Effect::preset)
            .Field("scale", &Effect::scale)
            .Field("word", &Effect::word)
            .Field("loop", &Effect::loop)
            .Field("playOnAwake", &Effect::playOnAwake)
            .Method("Play", &Effect::Play);
    }

protected:
    void OnCreate() override;
};

}  // namespace StorageYard
