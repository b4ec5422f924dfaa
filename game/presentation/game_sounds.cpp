/*
 * Turns GameSound values into asset names and requests them from the audio manager. Play passes
 * the name alone, while PlayAt and StartMusic first load the sound's data. Without a manager
 * nothing is played. The two pitch functions hold no state.
 */
#include "game/presentation/game_sounds.h"

#include <algorithm>

#include "engine/data/assets.h"
#include "toolkit/audio/audio_manager.h"

namespace StorageYard {
namespace {

using DrovaneTools::Audio::AudioManager;

// Null when the load gives nothing or an asset of another type, so callers must check.
DrovaneTools::Audio::AudioData* Data(GameSound sound) {
    return dynamic_cast<DrovaneTools::Audio::AudioData*>(engine::Assets::Load(GameSounds::AssetName(sound)));
}

}  // namespace

const char* GameSounds::AssetName(GameSound sound) {
    switch (sound) {
        case GameSound::Footstep:
            return "audio/Footstep";
        case GameSound::PickUp:
            return "audio/PickUp";
        case GameSound::Drop:
            return "audio/Drop";
        case GameSound::UnlockFill:
            return "audio/UnlockFill";
        case GameSound::Unlock:
            return "audio/Unlock";
        case GameSound::LuckyReveal:
            return "audio/LuckyReveal";
        case GameSound::Purchase:
            return "audio/Purchase";
        case GameSound::PackBurst:
            return "audio/PackBurst";
        case GameSound::PackArrive:
            return "audio/PackArrive";
        case GameSound::LevelComplete:
            return "audio/LevelComplete";
        case GameSound::ButtonTap:
            return "audio/ButtonTap";
        case GameSound::Music:
            return "audio/Music";
    }
    return "audio/ButtonTap";
}

void GameSounds::Play(GameSound sound, float pitch) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(AssetName(sound), pitch);
}

void GameSounds::PlayAt(GameSound sound, engine::Vector3 position, float pitch) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    if (DrovaneTools::Audio::AudioData* data = Data(sound))
        audio->PlayAt(data, position, pitch);
    else
        audio->Play(AssetName(sound), pitch);  // reports the missing name once
}

void GameSounds::StartMusic() {
    AudioManager* audio = AudioManager::Instance();
    DrovaneTools::Audio::AudioData* music = Data(GameSound::Music);
    // Copies above zero ends the call, so calling again doesn't stack a second track.
    if (!audio || !music || audio->Copies(music) > 0) return;
    audio->Play(music);
}

float GameSounds::PickUpPitch(size_t stackCount) {
    // Zero is tested first because subtracting 1 from a size_t of 0 would wrap to a huge number.
    const float steps = static_cast<float>(stackCount > 0 ? stackCount - 1 : 0);
    // One item gives 1.0, two 1.06, nine 1.48; ten would give 1.54 and is held at 1.5.
    return std::min(1.0f + 0.06f * steps, 1.5f);
}

float GameSounds::UnlockFillPitch(float t) {
    // Halfway, t = 0.5 gives 1.25; a t outside 0 to 1 stays at 1.0 or 1.5.
    return 1.0f + 0.5f * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace StorageYard
