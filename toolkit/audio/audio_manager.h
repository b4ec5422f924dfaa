#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/scene/transform.h"
#include "toolkit/audio/audio_channel.h"
#include "toolkit/audio/audio_data.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace DrovaneTools::Audio {

// Plays named audio data on the installed audio backend (engine/audio/audio_backend.h; none: nothing
// is heard but every call still works). Mixes each voice itself: base volume × the caller's volume ×
// its channel's volume, silent while the channel is muted, and for spatial sounds the level and pan
// by the listener (the main camera unless `listener` is set). Channel volumes and mutes are
// preferences, so they hold across runs. All sound pauses while the app is in the background.
//
//   AudioManager::Instance()->PlayAt(coin, pack->transform()->position());
//   AudioManager::Instance()->SetMuted(AudioChannel::Music, true);
class AudioManager : public Singleton<AudioManager> {
public:
    // A playing copy; empty when nothing was started.
    struct Handle {
        uint32_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    engine::Ref<engine::Transform> listener;

    // `pitch` scales the sound's own pitch variation; `volume` its base volume. A sound whose file
    // is missing or unreadable is reported once and then skipped.
    Handle Play(AudioData* sound, float pitch = 1.0f, float volume = 1.0f);
    Handle PlayAt(AudioData* sound, engine::Vector3 position, float pitch = 1.0f, float volume = 1.0f);
    // By asset name ("audio/Coin"); an unknown name is reported once.
    Handle Play(std::string_view soundName, float pitch = 1.0f, float volume = 1.0f);

    void Pause(Handle handle);
    void Resume(Handle handle);
    void Stop(Handle handle);
    bool IsPlaying(Handle handle) const;
    void PauseAll(AudioChannel channel);
    void ResumeAll(AudioChannel channel);
    void StopAll(AudioChannel channel);
    void StopAll();

    float Volume(AudioChannel channel) const;
    void SetVolume(AudioChannel channel, float volume);  // clamped to 0..1
    bool Muted(AudioChannel channel) const;
    void SetMuted(AudioChannel channel, bool muted);
    // Raised after a channel's volume or mute changed.
    engine::Event<AudioChannel> onChannelChanged;

    // Copies of a sound playing (or paused) now.
    int Copies(const AudioData* sound) const;
    // True while the app is in the background.
    bool Backgrounded() const { return backgrounded_; }

    // The stored forms: "audio" + channel name + "Volume" (float, 1) and + "Muted" (bool, false).
    static std::string VolumeKey(AudioChannel channel);
    static std::string MutedKey(AudioChannel channel);

    static void Reflect(engine::TypeBuilder<AudioManager>& t) {
        t.Field("listener", &AudioManager::listener);
    }

protected:
    void AfterUpdate() override;
    void OnFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    struct Voice {
        engine::VoiceId voice = 0;
        uint32_t id = 0;
        engine::Ref<AudioData> sound;
        float volume = 1.0f;
        std::optional<engine::Vector3> position;
        bool pausedByCaller = false;
        float gain = 0.0f;  // last mix given to the backend
        float pan = 0.0f;
    };
    struct Clip {
        int handle = -1;  // -1: the file failed and was reported
    };

    Handle StartVoice(AudioData* sound, std::optional<engine::Vector3> position, float pitch, float volume);
    engine::IAudioBackend* Backend();
    int ClipFor(const AudioData& sound);
    void Mix(const Voice& v, float& gain, float& pan) const;
    void Remix(bool onlySpatial);
    void Prune();
    Voice* Find(Handle handle);
    float NextVariation();

    struct ChannelPrefs {
        PrefsProperty::Float volume;
        PrefsProperty::Bool muted;
    };
    std::array<ChannelPrefs, 3> channels_{{
        {PrefsProperty::Float(VolumeKey(AudioChannel::Music), 1.0f),
         PrefsProperty::Bool(MutedKey(AudioChannel::Music), false)},
        {PrefsProperty::Float(VolumeKey(AudioChannel::Effects), 1.0f),
         PrefsProperty::Bool(MutedKey(AudioChannel::Effects), false)},
        {PrefsProperty::Float(VolumeKey(AudioChannel::Interface), 1.0f),
         PrefsProperty::Bool(MutedKey(AudioChannel::Interface), false)},
    }};
    std::vector<Voice> voices_;          // in start order
    std::map<std::string, Clip> clips_;  // by file
    std::map<std::string, bool, std::less<>> reportedNames_;
    engine::IAudioBackend* backend_ = nullptr;  // the one the clips were uploaded to
    uint32_t nextId_ = 1;
    bool backgrounded_ = false;
    // Pitch variation has a generator of its own: whether sound plays must not change the game's draws.
    uint64_t variationState_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace DrovaneTools::Audio
