#pragma once

#include <cstddef>

#include "engine/math/vector3.h"

namespace StorageYard {

// The game's sounds, one per moment (each plays where its haptic fires or its tween starts). The
// audio data lives under assets/data/audio/, the files under assets/audio/ (scripts/make_sounds).
enum class GameSound {
    Footstep,
    PickUp,
    Drop,
    UnlockFill,
    Unlock,
    LuckyReveal,
    Purchase,
    PackBurst,
    PackArrive,
    LevelComplete,
    ButtonTap,
    Music,
};

class GameSounds {
public:
    static void Play(GameSound sound, float pitch = 1.0f);
    static void PlayAt(GameSound sound, engine::Vector3 position, float pitch = 1.0f);
    // The music bed; once running, a second call leaves it.
    static void StartMusic();
    // The asset name of a sound ("audio/PickUp").
    static const char* AssetName(GameSound sound);

    // Each item on the stack lifts the pick-up a step, up to a fifth above the first.
    static float PickUpPitch(size_t stackCount);
    // The pad's ticks climb as it fills (t in 0..1).
    static float UnlockFillPitch(float t);
};

}  // namespace StorageYard
