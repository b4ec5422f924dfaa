/*
 * Simulates playback by counting down the seconds each voice has left. AddClip keeps just a clip's
 * length, Play turns it into a live voice, and Update, Stop or the end of a one-shot removes the
 * voice from `voices_`. Being in that map is what counts as playing, and the hooks tell subclasses
 * about each change.
 */
#include "engine/backends/audio/silent_audio_backend.h"

namespace engine {

int SilentAudioBackend::AddClip(const AudioClip& clip) {
    if (clip.frames() == 0) return -1;
    clipSeconds_.push_back(clip.seconds());
    return static_cast<int>(clipSeconds_.size()) - 1;
}

VoiceId SilentAudioBackend::Play(int clip, const VoiceStart& start) {
    if (clip < 0 || static_cast<size_t>(clip) >= clipSeconds_.size() || start.pitch <= 0.0f) return 0;
    const VoiceId id = next_++;
    // Pitch shortens or stretches the time: a 3 second clip at pitch 1.5 lasts 2 seconds.
    voices_[id] = {clipSeconds_[static_cast<size_t>(clip)] / start.pitch, start.loop, false};
    Started(id, start);
    return id;
}

void SilentAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
    if (voices_.count(voice)) Changed(voice, Change::Mix, gain, pan);
}

void SilentAudioBackend::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    Changed(voice, Change::Pause, 0.0f, 0.0f);
}

void SilentAudioBackend::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    Changed(voice, Change::Resume, 0.0f, 0.0f);
}

void SilentAudioBackend::Stop(VoiceId voice) {
    // Erasing reports whether the voice was there, so a second Stop does not call Ended again.
    if (voices_.erase(voice)) Ended(voice);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) != 0;
}

void SilentAudioBackend::Update(float unscaledDeltaTime) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused && !v.loop) v.remaining -= unscaledDeltaTime;
        if (!v.loop && v.remaining <= 0.0f) {
            // The id is copied first because erasing invalidates the iterator's element.
            const VoiceId id = it->first;
            it = voices_.erase(it);
            Ended(id);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
