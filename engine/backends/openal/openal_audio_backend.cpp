#include "engine/backends/openal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        error = "no OpenAL device could be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        error = "the OpenAL device gave no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
    const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (unsigned source : sources_)
        alSourceStop(source);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

int OpenAlAudioBackend::AddClip(const AudioClip& clip) {
    if (clip.frames() == 0 || (clip.channels != 1 && clip.channels != 2)) return -1;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return -1;
    alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return -1;
    }
    buffers_.push_back(buffer);
    return static_cast<int>(buffers_.size()) - 1;
}

unsigned OpenAlAudioBackend::FreeSource() {
    for (unsigned source : sources_) {
        const bool busy = std::any_of(voices_.begin(), voices_.end(),
                                      [source](const auto& v) { return v.second == source; });
        if (!busy) return source;
    }
    if (sources_.size() >= kMaxSources) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_.push_back(source);
    return source;
}

void OpenAlAudioBackend::Place(unsigned source, float gain, float pan) {
    const float x = std::clamp(pan, -1.0f, 1.0f);
    alSourcef(source, AL_GAIN, std::max(gain, 0.0f));
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

VoiceId OpenAlAudioBackend::Play(int clip, const VoiceStart& start) {
    if (clip < 0 || static_cast<size_t>(clip) >= buffers_.size() || start.pitch <= 0.0f) return 0;
    const unsigned source = FreeSource();
    if (!source) return 0;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(clip)]));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, start.pitch);
    Place(source, start.gain, start.pan);
    alSourcePlay(source);
    const VoiceId id = next_++;
    voices_[id] = source;
    return id;
}

void OpenAlAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Place(it->second, gain, pan);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) alSourcePause(it->second);
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(it->second);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    voices_.erase(it);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioBackend::Update(float /*unscaledDeltaTime*/) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alSourcei(it->second, AL_BUFFER, 0);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
