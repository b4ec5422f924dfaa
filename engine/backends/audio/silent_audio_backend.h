#pragma once

#include <map>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays nothing but keeps time like a device: a one-shot is playing for its length over its pitch
// and then ends, a loop plays until stopped, a paused voice waits. So copy limits and pauses behave
// as they would with a sound card (headless runs, tests).
class SilentAudioBackend : public IAudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    int AddClip(const AudioClip& clip) override;
    VoiceId Play(int clip, const VoiceStart& start) override;
    void SetMix(VoiceId voice, float gain, float pan) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(float unscaledDeltaTime) override;

    size_t VoicesPlaying() const { return voices_.size(); }

protected:
    struct Voice {
        float remaining = 0.0f;  // seconds of playback left
        bool loop = false;
        bool paused = false;
    };
    enum class Change { Mix, Pause, Resume };
    // A call that changed a live voice, for subclasses that keep a record.
    virtual void Started(VoiceId, const VoiceStart&) {}
    virtual void Changed(VoiceId, Change, float /*gain*/, float /*pan*/) {}
    virtual void Ended(VoiceId) {}

private:
    std::vector<float> clipSeconds_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
