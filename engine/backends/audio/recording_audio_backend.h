#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/backends/audio/silent_audio_backend.h"

namespace engine {

// The silent backend that also writes down every voice it was asked for and every change to it,
// for tests: what played, on which channel, at which level, pitch, pan and position.
class RecordingAudioBackend final : public SilentAudioBackend {
public:
    enum class Kind { Play, Mix, Pause, Resume, End };
    struct Event {
        Kind kind;
        VoiceId voice;
        VoiceStart start;  // the voice's start, kept on every later event too
        float gain;        // the level at this event (0 while paused)
        float pan;
        uint64_t frame;  // the engine frame it happened in
    };

    std::string_view name() const override { return "recording"; }
    const std::vector<Event>& events() const { return events_; }
    // The starts, in order.
    std::vector<VoiceStart> played() const;
    // The sounds started, by name, in order.
    std::vector<std::string> playedSounds() const;
    // Forgets the events; later events of voices started before still carry their start.
    void Clear() { events_.clear(); }

protected:
    void Started(VoiceId voice, const VoiceStart& start) override;
    void Changed(VoiceId voice, Change change, float gain, float pan) override;
    void Ended(VoiceId voice) override;

private:
    const VoiceStart& StartOf(VoiceId voice) const;
    std::vector<Event> events_;
    std::map<VoiceId, VoiceStart> starts_;
};

}  // namespace engine
