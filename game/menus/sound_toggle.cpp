/*
 * Connects two buttons to the audio manager's mute flags and mirrors those flags in the off bars.
 * A tap changes only the manager; the bars are set by Refresh, which runs once in Start and then
 * on each channel change the manager announces. Without a manager the taps do nothing.
 */
#include "game/menus/sound_toggle.h"

#include "game/presentation/game_sounds.h"

namespace StorageYard::Menus {

using DrovaneTools::Audio::AudioChannel;
using DrovaneTools::Audio::AudioManager;

void SoundToggle::Reflect(engine::TypeBuilder<SoundToggle>& t) {
    t.Field("musicButton", &SoundToggle::musicButton)
        .Field("musicOff", &SoundToggle::musicOff)
        .Field("soundButton", &SoundToggle::soundButton)
        .Field("soundOff", &SoundToggle::soundOff)
        .Method("ToggleMusic", &SoundToggle::ToggleMusic)
        .Method("ToggleSound", &SoundToggle::ToggleSound);
}

void SoundToggle::Start() {
    audio_ = AudioManager::Instance();
    if (musicButton) musicButton->onClick.AddListener({this, &SoundToggle::ToggleMusic});
    if (soundButton) soundButton->onClick.AddListener({this, &SoundToggle::ToggleSound});
    if (audio_) audio_->onChannelChanged.Add({this, &SoundToggle::OnChannelChanged});
    // The event reports changes only, so the bars first take the mute state the manager already
    // holds.
    Refresh();
}

void SoundToggle::OnDestroy() {
    if (audio_) audio_->onChannelChanged.Remove({this, &SoundToggle::OnChannelChanged});
}

void SoundToggle::ToggleMusic() {
    AudioManager* audio = audio_.Get();
    if (!audio) return;
    audio->SetMuted(AudioChannel::Music, !audio->Muted(AudioChannel::Music));
    GameSounds::Play(GameSound::ButtonTap);
}

void SoundToggle::ToggleSound() {
    AudioManager* audio = audio_.Get();
    if (!audio) return;
    // The effects flag decides for both channels: if effects are on and the interface is muted,
    // one tap mutes both and the next frees both.
    const bool muted = !audio->Muted(AudioChannel::Effects);
    audio->SetMuted(AudioChannel::Effects, muted);
    audio->SetMuted(AudioChannel::Interface, muted);
    // Heard only when switching on: the tap is on the interface channel.
    GameSounds::Play(GameSound::ButtonTap);
}

void SoundToggle::Refresh() {
    const AudioManager* audio = audio_.Get();
    if (!audio) return;
    if (musicOff) musicOff->SetActive(audio->Muted(AudioChannel::Music));
    if (soundOff) soundOff->SetActive(audio->Muted(AudioChannel::Effects));
}

SY_REGISTER_TYPE(SoundToggle);

}  // namespace StorageYard::Menus
