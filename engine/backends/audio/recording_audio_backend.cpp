/*
 * Turns the hooks of the silent backend into a list of events stamped with the engine frame.
 * Started also stores the voice's start in `starts_`, where the later hooks look it up for their
 * own events, and the played lists are filtered from the events on each call.
 */
#include "engine/backends/audio/recording_audio_backend.h"

#include "engine/core/time.h"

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
    auto it = starts_.find(voice);
    // Static, because the function returns a reference that must outlive the call when the voice
    // is unknown.
    static const VoiceStart none;
    return it != starts_.end() ? it->second : none;
}

void RecordingAudioBackend::Started(VoiceId voice, const VoiceStart& start) {
    starts_[voice] = start;
    events_.push_back({Kind::Play, voice, start, start.gain, start.pan, Time::frameCount()});
}

void RecordingAudioBackend::Changed(VoiceId voice, Change change, float gain, float pan) {
    const Kind kind = change == Change::Pause    ? Kind::Pause
                      : change == Change::Resume ? Kind::Resume
                                                 : Kind::Mix;
    events_.push_back({kind, voice, StartOf(voice), gain, pan, Time::frameCount()});
}

void RecordingAudioBackend::Ended(VoiceId voice) {
    events_.push_back({Kind::End, voice, StartOf(voice), 0.0f, 0.0f, Time::frameCount()});
}

}  // namespace engine
