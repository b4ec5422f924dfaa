#include "engine/backends/audio/recording_audio_backend.h"

namespace engine {

std::vector<VoiceStart> RecordingAudioBackend::played() const {
    std::vector<VoiceStart> out;
    for (const Event& e : events_)
        if (e.kind == Kind::Play) out.push_back(e.start);
    return out;
}

std::vector<std::string> RecordingAudioBackend::playedSounds() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.kind == Kind::Play) out.push_back(e.start.sound);
    return out;
}

const VoiceStart& RecordingAudioBackend::StartOf(VoiceId voice) const {
    for (const Event& e : events_)
        if (e.voice == voice && e.kind == Kind::Play) return e.start;
    static const VoiceStart none;
    return none;
}

void RecordingAudioBackend::Started(VoiceId voice, const VoiceStart& start) {
    events_.push_back({Kind::Play, voice, start, start.gain, start.pan});
}

void RecordingAudioBackend::Changed(VoiceId voice, Change change, float gain, float pan) {
    const Kind kind = change == Change::Pause ? Kind::Pause : change == Change::Resume ? Kind::Resume : Kind::Mix;
    events_.push_back({kind, voice, StartOf(voice), gain, pan});
}

void RecordingAudioBackend::Ended(VoiceId voice) {
    events_.push_back({Kind::End, voice, StartOf(voice), 0.0f, 0.0f});
}

}  // namespace engine
