/*
 * Turns play requests into voices on the current audio backend and keeps their level and pan up to
 * date. The play calls meet in StartVoice, which gets the clip, makes room among the copies,
 * mixes, starts the voice and hands out an id. Later calls look that id up in voices_, so a handle
 * whose voice has gone finds nothing. AfterUpdate drops ended voices and mixes the spatial ones
 * again, while channel changes mix them all.
 */
#include "toolkit/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/spatial_mix.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"

namespace DrovaneTools::Audio {
namespace {

constexpr float kMixEpsilon = 1e-3f;
// Longer sounds (the music bed) are decoded while they play instead of all at their first play:
// that keeps their samples out of memory and their decoding out of the frame that starts them.
constexpr float kStreamLongerThan = 4.0f;

std::string FilePath(const std::string& file) {
    return engine::Assets::Folder() + "/" + file;
}

}  // namespace

std::string AudioManager::VolumeKey(AudioChannel channel) {
    return "audio" + std::string(AudioChannelName(channel)) + "Volume";
}

std::string AudioManager::MutedKey(AudioChannel channel) {
    return "audio" + std::string(AudioChannelName(channel)) + "Muted";
}

engine::IAudioBackend* AudioManager::Backend() {
    engine::IAudioBackend* current = engine::AudioOutput::Current();
    if (current != backend_) {
        // Another backend was installed: its voices and clips are not ours.
        voices_.clear();
        clips_.clear();
        backend_ = current;
    }
    return backend_;
}

// Failures are cached like clips: a negative handle stays under the file name, so neither the load
// nor the warning is repeated until the backend changes. backend_ must not be null here.
int AudioManager::ClipFor(const AudioData& sound) {
    auto found = clips_.find(sound.file);
    if (found != clips_.end()) return found->second.handle;
    engine::AudioClip clip;
    std::string error;
    Clip entry;
    if (!engine::LoadAudioFile(FilePath(sound.file), clip, error, kStreamLongerThan)) {
        engine::Log::Warning("[Audio] cannot play " + sound.GetName() + ": " + sound.file + ": " + error);
    } else if ((entry.handle = backend_->AddClip(clip)) < 0) {
        engine::Log::Warning("[Audio] cannot play " + sound.GetName() + ": " + sound.file +
                             ": the audio device did not take it");
    }
    clips_.emplace(sound.file, entry);
    return entry.handle;
}

float AudioManager::NextVariation() {
    // xorshift64*: a fixed sequence of its own, mapped to [-1, 1].
    variationState_ ^= variationState_ >> 12;
    variationState_ ^= variationState_ << 25;
    variationState_ ^= variationState_ >> 27;
    const uint64_t r = variationState_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so 0 gives
    // -1, 2^23 gives 0 and the largest falls just short of 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

// Does not read the voice's own gain and pan, so StartVoice can pass those two as the results. A
// voice whose asset is gone comes out silent.
void AudioManager::Mix(const Voice& v, float& gain, float& pan) const {
    const AudioData* sound = v.sound.Get();
    const size_t c = static_cast<size_t>(sound ? sound->channel : AudioChannel::Effects);
    gain = 0.0f;
    pan = 0.0f;
    if (!sound || channels_[c].muted.Value()) return;
    // A base volume of 0.8, a caller's 0.5 and a channel at 0.5 give 0.2; a spatial gain of 0.5
    // then makes it 0.1.
    gain = sound->volume * v.volume * std::clamp(channels_[c].volume.Value(), 0.0f, 1.0f);
    if (!sound->spatial || !v.position) return;
    const engine::Transform* hearer = listener.Get();
    if (!hearer) {
        const engine::Camera* camera = engine::Camera::main();
        hearer = camera ? camera->transform() : nullptr;
    }
    if (!hearer) return;  // no one to place it against: heard as a plain sound
    const engine::SpatialMix m = engine::SpatialMix::At(hearer->position(), hearer->rotation(), *v.position,
                                                        sound->minDistance, sound->range);
    gain *= m.gain;
    pan = m.pan;
}

// Without a backend every voice goes. The survivors keep their order, which StartVoice relies on
// to find the oldest copies.
void AudioManager::Prune() {
    engine::IAudioBackend* backend = Backend();
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [backend](const Voice& v) { return !backend || !backend->IsPlaying(v.voice); }),
        voices_.end());
}

AudioManager::Handle AudioManager::Play(AudioData* sound, float pitch, float volume) {
    return StartVoice(sound, std::nullopt, pitch, volume);
}

AudioManager::Handle AudioManager::PlayAt(AudioData* sound, engine::Vector3 position, float pitch,
                                          float volume) {
    return StartVoice(sound, position, pitch, volume);
}

// An asset of another type fails the cast and counts as unknown. The lookup is repeated on each
// call; only the warning is held to one per name.
AudioManager::Handle AudioManager::Play(std::string_view soundName, float pitch, float volume) {
    AudioData* sound = nullptr;
    if (engine::Assets::IsValidName(soundName))
        sound = dynamic_cast<AudioData*>(engine::Assets::Find(soundName));
    if (!sound && engine::Assets::IsValidName(soundName))
        sound = dynamic_cast<AudioData*>(engine::Assets::Load(soundName));
    if (!sound) {
        if (reportedNames_.emplace(std::string(soundName), true).second)
            engine::Log::Warning("[Audio] no audio data named " + std::string(soundName));
        return {};
    }
    return StartVoice(sound, std::nullopt, pitch, volume);
}

AudioManager::Handle AudioManager::StartVoice(AudioData* sound, std::optional<engine::Vector3> position,
                                              float pitch, float volume) {
    if (!sound) return {};
    // A one-shot nobody would hear is dropped; a loop starts paused and comes back with the app.
    if (backgrounded_ && !sound->loop) return {};
    // Comes before ClipFor, which uses backend_ unchecked and must not see clips of a replaced
    // backend. Prune then runs before the count, so ended copies do not push out a running one.
    engine::IAudioBackend* backend = Backend();
    if (!backend) return {};
    const int clip = ClipFor(*sound);
    if (clip < 0) return {};
    Prune();

    std::vector<Voice*> copies;
    for (Voice& v : voices_)
        if (v.sound.Get() == sound) copies.push_back(&v);
    // With a limit of 3 and 3 copies running, excess is 3 - 3 + 1 = 1, which leaves room for the
    // new one. maxCopies must be at least 1, or excess would exceed the copies found.
    if (static_cast<int>(copies.size()) >= sound->maxCopies) {
        // The oldest copies make way, so a burst is heard at its latest onset and never piles up.
        const size_t excess = copies.size() - static_cast<size_t>(sound->maxCopies) + 1;
        // Ids are taken first because each Stop erases from voices_ and so shifts what the
        // pointers in copies refer to.
        std::vector<uint32_t> ids;
        for (size_t i = 0; i < excess; ++i)
            ids.push_back(copies[i]->id);
        for (uint32_t id : ids)
            Stop({id});
    }

    Voice v;
    v.sound = sound;
    v.volume = std::max(volume, 0.0f);
    v.position = sound->spatial ? position : std::nullopt;
    Mix(v, v.gain, v.pan);
    engine::VoiceStart start;
    start.sound = sound->GetName();
    start.channel = std::string(AudioChannelName(sound->channel));
    start.gain = v.gain;
    start.pan = v.pan;
    // A pitch of 1 with a variation of 0.1 and a draw of -0.5 gives 1 * (1 - 0.05) = 0.95.
    start.pitch = std::max(pitch, 0.01f) * (1.0f + sound->pitchVariation * NextVariation());
    start.loop = sound->loop;
    start.position = v.position;
    v.voice = backend->Play(clip, start);
    if (!v.voice) return {};
    // pausedByCaller stays false, so OnFocus resumes this loop when the app returns.
    if (backgrounded_) backend->Pause(v.voice);
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return {voices_.back().id};
}

// The pointer holds only until voices_ next grows or shrinks. An empty handle matches nothing, as
// ids start at 1.
AudioManager::Voice* AudioManager::Find(Handle handle) {
    for (Voice& v : voices_)
        if (v.id == handle.id) return &v;
    return nullptr;
}

// A voice can be held by its caller and by the background separately. In the background only the
// flag is set, and OnFocus later leaves flagged voices paused.
void AudioManager::Pause(Handle handle) {
    Voice* v = Find(handle);
    if (!v || v->pausedByCaller) return;
    v->pausedByCaller = true;
    if (!backgrounded_ && backend_) backend_->Pause(v->voice);
}

void AudioManager::Resume(Handle handle) {
    Voice* v = Find(handle);
    if (!v || !v->pausedByCaller) return;
    v->pausedByCaller = false;
    if (!backgrounded_ && backend_) backend_->Resume(v->voice);
}

void AudioManager::Stop(Handle handle) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == handle.id; });
    if (it == voices_.end()) return;
    if (backend_) backend_->Stop(it->voice);
    voices_.erase(it);
}

bool AudioManager::IsPlaying(Handle handle) const {
    for (const Voice& v : voices_)
        if (v.id == handle.id) return backend_ && backend_->IsPlaying(v.voice);
    return false;
}

void AudioManager::PauseAll(AudioChannel channel) {
    for (Voice& v : voices_)
        if (v.sound && v.sound->channel == channel) Pause({v.id});
}

void AudioManager::ResumeAll(AudioChannel channel) {
    for (Voice& v : voices_)
        if (v.sound && v.sound->channel == channel) Resume({v.id});
}

// A voice whose asset is gone has no known channel, so it is stopped with whichever is asked for.
// Ids are gathered first because Stop erases from voices_.
void AudioManager::StopAll(AudioChannel channel) {
    std::vector<uint32_t> ids;
    for (const Voice& v : voices_)
        if (!v.sound || v.sound->channel == channel) ids.push_back(v.id);
    for (uint32_t id : ids)
        Stop({id});
}

void AudioManager::StopAll() {
    if (backend_)
        for (const Voice& v : voices_)
            backend_->Stop(v.voice);
    voices_.clear();
}

int AudioManager::Copies(const AudioData* sound) const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.sound.Get() == sound && backend_ && backend_->IsPlaying(v.voice)) ++n;
    return n;
}

float AudioManager::Volume(AudioChannel channel) const {
    return std::clamp(channels_[static_cast<size_t>(channel)].volume.Value(), 0.0f, 1.0f);
}

// std::clamp lets NaN through, so a value that is not finite becomes full level instead. Voices
// are mixed before the event, so listeners find the new level in effect.
void AudioManager::SetVolume(AudioChannel channel, float volume) {
    channels_[static_cast<size_t>(channel)].volume.SetValue(
        std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
    Remix(false);
    onChannelChanged.Invoke(channel);
}

bool AudioManager::Muted(AudioChannel channel) const {
    return channels_[static_cast<size_t>(channel)].muted.Value();
}

void AudioManager::SetMuted(AudioChannel channel, bool muted) {
    channels_[static_cast<size_t>(channel)].muted.SetValue(muted);
    Remix(false);
    onChannelChanged.Invoke(channel);
}

void AudioManager::Remix(bool onlySpatial) {
    if (!Backend()) return;
    for (Voice& v : voices_) {
        if (onlySpatial && !(v.sound && v.sound->spatial && v.position)) continue;
        float gain = 0.0f, pan = 0.0f;
        Mix(v, gain, pan);
        // Compared with the last mix sent, not the last one computed, so slow drift adds up: at
        // 0.0004 a frame the third frame differs by 0.0012 and is sent.
        if (std::fabs(gain - v.gain) < kMixEpsilon && std::fabs(pan - v.pan) < kMixEpsilon) continue;
        v.gain = gain;
        v.pan = pan;
        backend_->SetMix(v.voice, gain, pan);
    }
}

void AudioManager::AfterUpdate() {
    engine::IAudioBackend* backend = Backend();
    if (!backend) return;
    // Unscaled time, so slowed or stopped game time does not hold the backend back.
    backend->Update(engine::Time::unscaledDeltaTime());
    Prune();
    Remix(true);  // the listener may have moved
}

// The flag is set before the backend check, so StartVoice, Pause and Resume go by the right state
// even when no backend was there at the change.
void AudioManager::OnFocus(bool hasFocus) {
    if (backgrounded_ == !hasFocus) return;
    backgrounded_ = !hasFocus;
    if (!Backend()) return;
    for (const Voice& v : voices_) {
        if (v.pausedByCaller) continue;
        if (backgrounded_)
            backend_->Pause(v.voice);
        else
            backend_->Resume(v.voice);
    }
}

void AudioManager::OnDestroy() {
    StopAll();
    Singleton<AudioManager>::OnDestroy();
}

SY_REGISTER_TYPE(AudioManager);

}  // namespace DrovaneTools::Audio
