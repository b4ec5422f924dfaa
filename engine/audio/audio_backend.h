#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"

namespace engine {

// A playing copy of a clip; 0 is no voice.
using VoiceId = uint32_t;

// What a voice starts with. The caller has already mixed it: `gain` is the final level (base volume,
// channel volume, mute and distance together) and `pan` the left-right placement from -1 (left) to
// 1 (right), so every backend plays the same mix and tests can read it. `sound`, `channel` and
// `position` say what it is, for the recording backend and the log.
struct VoiceStart {
    std::string sound;
    std::string channel;
    float gain = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    std::optional<Vector3> position;  // where a spatial sound was placed
};

// The device side of sound. Calls with a voice that has finished or was never started do nothing.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Uploads a decoded clip; the handle (>= 0) plays it, -1 when the device cannot take it.
    virtual int AddClip(const AudioClip& clip) = 0;
    virtual VoiceId Play(int clip, const VoiceStart& start) = 0;  // 0 when no voice is free
    virtual void SetMix(VoiceId voice, float gain, float pan) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Playing or paused; false once a one-shot has played to its end or the voice was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once a frame, with unscaled time: backends that keep time themselves advance it.
    virtual void Update(float unscaledDeltaTime) = 0;
};

// The backend sound goes to; none (null) until the program installs one, and then nothing plays.
class AudioOutput {
public:
    static void Install(std::shared_ptr<IAudioBackend> backend);
    static IAudioBackend* Current();

    // Installs a backend for its lifetime and removes it on every return path.
    class InstallScope {
    public:
        explicit InstallScope(std::shared_ptr<IAudioBackend> backend) { Install(std::move(backend)); }
        ~InstallScope() { Install(nullptr); }
        InstallScope(const InstallScope&) = delete;
        InstallScope& operator=(const InstallScope&) = delete;
    };
};

}  // namespace engine
