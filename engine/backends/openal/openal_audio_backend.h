#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays through the default OpenAL device. The mix comes ready from the caller, so every voice is a
// listener-relative source placed on a unit circle by its pan, with distance attenuation off: the
// same calls work on OpenAL Soft and on the browser's OpenAL over Web Audio. Core OpenAL 1.1 only.
class OpenAlAudioBackend final : public IAudioBackend {
public:
    // Null, with the reason, when no device or context could be opened.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    std::string_view name() const override { return "openal"; }
    // The device's own name ("OpenAL Soft", "Wave File Writer", ...).
    const std::string& deviceName() const { return deviceName_; }
    int AddClip(const AudioClip& clip) override;
    VoiceId Play(int clip, const VoiceStart& start) override;
    void SetMix(VoiceId voice, float gain, float pan) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(float unscaledDeltaTime) override;

    // Sources playing at once at most; a play beyond it finds no voice.
    static constexpr size_t kMaxSources = 32;

private:
    struct Device;
    explicit OpenAlAudioBackend(std::unique_ptr<Device> device);
    unsigned FreeSource();
    void Place(unsigned source, float gain, float pan);

    std::unique_ptr<Device> device_;
    std::string deviceName_;
    std::vector<unsigned> buffers_;
    std::vector<unsigned> sources_;       // every source made, busy or not
    std::map<VoiceId, unsigned> voices_;  // live voices and their sources
    VoiceId next_ = 1;
};

}  // namespace engine
