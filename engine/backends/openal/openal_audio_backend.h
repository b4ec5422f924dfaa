#pragma once

#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_stream.h"

namespace engine {

// Plays through the default OpenAL device. The mix comes ready from the caller, so every voice is a
// listener-relative source placed on a unit circle by its pan, with distance attenuation off: the
// same calls work on OpenAL Soft and on the browser's OpenAL over Web Audio. Core OpenAL 1.1 only.
// A streamed clip plays from a few short buffers that are decoded again as the device uses them up.
class OpenAlAudioBackend final : public IAudioBackend {
public:
    // Who refills streamed voices: a thread of the backend's own, or each Update (the browser's
    // way, which has no threads; Update then has to come often, as a frame does).
    enum class Feeding { Thread, EachUpdate };
#if defined(__EMSCRIPTEN__)
    static constexpr Feeding kDefaultFeeding = Feeding::EachUpdate;
#else
    static constexpr Feeding kDefaultFeeding = Feeding::Thread;
#endif
    // Null, with the reason, when no device or context could be opened.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error, Feeding feeding = kDefaultFeeding);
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
    // A streamed voice keeps this many buffers of this many frames queued (at 22,050 Hz, 0.74 s).
    static constexpr size_t kStreamBuffers = 4;
    static constexpr size_t kStreamChunkFrames = 4096;

private:
    struct Device;
    struct Clip {
        unsigned buffer = 0;  // a whole clip's buffer; 0 when streamed
        AudioClip streamed;   // a streamed clip's bytes and format
    };
    struct Stream {
        std::unique_ptr<AudioStream> decoder;
        std::array<unsigned, kStreamBuffers> buffers{};
        bool loop = false;
        std::string sound;  // for the warning when it breaks off
    };
    OpenAlAudioBackend(std::unique_ptr<Device> device, Feeding feeding);
    unsigned FreeSource();
    void Place(unsigned source, float gain, float pan);
    bool Fill(Stream& stream, unsigned buffer);
    void Feed();
    void Release(std::map<VoiceId, unsigned>::iterator voice);
    bool Finished(VoiceId voice, unsigned source) const;

    std::unique_ptr<Device> device_;
    Feeding feeding_;
    std::string deviceName_;
    std::vector<Clip> clips_;
    std::vector<unsigned> sources_;       // every source made, busy or not
    std::map<VoiceId, unsigned> voices_;  // live voices and their sources
    std::map<VoiceId, Stream> streams_;   // the streamed ones among them
    std::vector<int16_t> scratch_;        // one chunk being decoded
    VoiceId next_ = 1;

    // Everything above is shared with the feeder thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread feeder_;
};

}  // namespace engine
