/*
 * Turns clips into OpenAL buffers and voices into OpenAL sources. A whole clip is uploaded once in
 * AddClip and shared by its voices; a streamed clip stays encoded, and each Play opens its own
 * decoder and a small queue of buffers that Feed refills, from the feeder thread or from Update.
 * Update also releases finished voices, which frees their sources for later plays. Calls that
 * touch clips or voices take one mutex, and the private helpers expect it to be held already.
 */
#include "engine/backends/openal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// ALC_EXT_EFX's context attribute for the effect sends of each voice. No voice uses effects, and
// OpenAL Soft keeps every send's state for each of its voices from the start.
constexpr ALCint kMaxAuxiliarySends = 0x20003;
#if !defined(__EMSCRIPTEN__)
// How often the feeder looks for used-up buffers: far inside the queued length.
constexpr auto kFeedPeriod = std::chrono::milliseconds(20);
#endif

}  // namespace

// As a member of the backend this is destroyed after the backend's destructor body, so the AL
// deletes there still have a current context. The context goes before the device, because OpenAL
// will not close a device that still has one.
struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error, Feeding feeding) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        error = "no OpenAL device could be opened";
        return nullptr;
    }
    // Attribute and value pairs ended by a zero: no sends, then the end of the list. The attribute
    // belongs to the extension, so it is passed only when the device has that.
    const ALCint noSends[] = {kMaxAuxiliarySends, 0, 0};
    const bool efx = alcIsExtensionPresent(device->device, "ALC_EXT_EFX") == ALC_TRUE;
    device->context = alcCreateContext(device->device, efx ? noSends : nullptr);
    // On failure the local Device cleans up whatever was opened so far.
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        error = "the OpenAL device gave no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device), feeding));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device, Feeding feeding)
    : device_(std::move(device)), feeding_(feeding) {
#if defined(__EMSCRIPTEN__)
    feeding_ = Feeding::EachUpdate;  // no threads there
#endif
    const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    {
        // Set under the lock, so the feeder cannot miss it between testing quit_ and going to
        // sleep. Once the thread is joined, the rest needs no lock.
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (feeder_.joinable()) feeder_.join();
    // Buffers come off the sources first, since OpenAL refuses to delete a buffer that is still
    // attached or queued.
    for (unsigned source : sources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    for (auto& [voice, stream] : streams_)
        alDeleteBuffers(static_cast<ALsizei>(stream.buffers.size()), stream.buffers.data());
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (const Clip& clip : clips_)
        if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
}

// The result is the index that Play takes, or -1 for an empty clip, one that is neither mono nor
// stereo, or an OpenAL failure. Clips are only ever appended, so an index stays valid for the
// backend's life.
int OpenAlAudioBackend::AddClip(const AudioClip& clip) {
    if (clip.frames() == 0 || (clip.channels != 1 && clip.channels != 2)) return -1;
    const std::lock_guard<std::mutex> lock(mutex_);
    Clip entry;
    if (clip.streamed()) {
        entry.streamed.sampleRate = clip.sampleRate;
        entry.streamed.channels = clip.channels;
        entry.streamed.encoded = clip.encoded;
        entry.streamed.encodedFrames = clip.encodedFrames;
    } else {
        // Clears any older error, so that the checks below speak for these calls alone.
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
        entry.buffer = buffer;
    }
    clips_.push_back(std::move(entry));
    return static_cast<int>(clips_.size()) - 1;
}

// Prefers a source that no live voice holds and makes a new one only when all are busy; 0 means
// none. The source counts as busy only once Play has entered it in voices_, so both steps must
// happen under the same lock.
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
    // The device may run out of sources before kMaxSources is reached.
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_.push_back(source);
    return source;
}

void OpenAlAudioBackend::Place(unsigned source, float gain, float pan) {
    // Keeps the point at distance 1 in front of the listener: pan 0 gives (0, 0, -1), pan 0.6
    // gives (0.6, 0, -0.8). The clamp also keeps the square root's argument from going negative.
    const float x = std::clamp(pan, -1.0f, 1.0f);
    alSourcef(source, AL_GAIN, std::max(gain, 0.0f));
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

// The next chunk of the stream into `buffer`; false when the stream has no more.
bool OpenAlAudioBackend::Fill(Stream& stream, unsigned buffer) {
    const AudioStream& decoder = *stream.decoder;
    // One scratch buffer serves every stream, because alBufferData copies the samples before the
    // next Fill. A stereo chunk takes 4096 * 2 = 8192 samples, of which only the frames really
    // read are uploaded.
    scratch_.resize(kStreamChunkFrames * static_cast<size_t>(decoder.channels()));
    const size_t frames = stream.decoder->Read(scratch_.data(), kStreamChunkFrames, stream.loop);
    if (frames == 0) return false;
    alBufferData(buffer, decoder.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch_.data(),
                 static_cast<ALsizei>(frames * static_cast<size_t>(decoder.channels()) * sizeof(int16_t)),
                 decoder.sampleRate());
    return true;
}

// Refills the buffers each streamed voice has played, and restarts one that ran dry before its
// end (the device stops a source whose queue empties, as when the feeder was held up).
void OpenAlAudioBackend::Feed() {
    for (auto& [voice, stream] : streams_) {
        // Cannot throw: Play enters a streamed voice in both maps and Release removes it from
        // both.
        const unsigned source = voices_.at(voice);
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            // A buffer with nothing left to hold stays out of the queue but remains in
            // stream.buffers, so Release still deletes it. At the end of a stream the queue
            // shrinks to nothing and the source stops for good.
            if (Fill(stream, buffer)) alSourceQueueBuffers(source, 1, &buffer);
        }
        ALint state = 0, queued = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        // Only a stopped source is restarted, so a paused voice stays paused.
        if (state == AL_STOPPED && queued > 0) alSourcePlay(source);
    }
}

VoiceId OpenAlAudioBackend::Play(int clip, const VoiceStart& start) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Ids start at 1, so 0 can tell the caller that nothing plays.
    if (clip < 0 || static_cast<size_t>(clip) >= clips_.size() || start.pitch <= 0.0f) return 0;
    const Clip& entry = clips_[static_cast<size_t>(clip)];
    Stream stream;
    // No buffer marks a streamed clip. Its decoder and buffers belong to this voice alone, so the
    // same clip can play several times at different positions.
    if (!entry.buffer) {
        std::string error;
        stream.decoder = AudioStream::Open(entry.streamed, error);
        if (!stream.decoder) return 0;
        alGetError();
        alGenBuffers(static_cast<ALsizei>(kStreamBuffers), stream.buffers.data());
        if (alGetError() != AL_NO_ERROR) return 0;
        stream.loop = start.loop;
        stream.sound = start.sound;
    }
    const unsigned source = FreeSource();
    if (!source) {
        // Stream does not delete its AL buffers itself, so this exit has to. A whole clip's buffer
        // belongs to clips_ and stays.
        if (!entry.buffer) alDeleteBuffers(static_cast<ALsizei>(kStreamBuffers), stream.buffers.data());
        return 0;
    }
    // The source may have served another voice, so its queue and every property used here are set
    // anew.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_PITCH, start.pitch);
    Place(source, start.gain, start.pan);
    if (entry.buffer) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(entry.buffer));
        alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    } else {
        // A queue loops by being refilled from the start, never by the source.
        alSourcei(source, AL_LOOPING, AL_FALSE);
        // The whole queue now (a fraction of a millisecond); the feeder refills what plays out.
        for (unsigned& buffer : stream.buffers)
            if (Fill(stream, buffer)) alSourceQueueBuffers(source, 1, &buffer);
    }
    alSourcePlay(source);
    const VoiceId id = next_++;
    voices_[id] = source;
    if (!entry.buffer) {
        streams_.emplace(id, std::move(stream));
#if !defined(__EMSCRIPTEN__)
        // Started by the first streamed voice and kept until the destructor. The new thread waits
        // for the mutex that this call still holds, so it first sees the voice complete.
        if (feeding_ == Feeding::Thread && !feeder_.joinable())
            feeder_ = std::thread([this] {
                std::unique_lock<std::mutex> held(mutex_);
                while (!quit_) {
                    // The wait gives up the mutex while it sleeps, so other calls get in between
                    // feeds. The destructor's notify ends it early.
                    wake_.wait_for(held, kFeedPeriod, [this] { return quit_; });
                    if (!quit_) Feed();
                }
            });
#endif
    }
    return id;
}

void OpenAlAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice);
    // A voice that has already been released is no longer in the map, so a late call with its id
    // does nothing.
    if (it != voices_.end()) Place(it->second, gain, pan);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) alSourcePause(it->second);
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // Playing a source that already plays would start it again from the beginning, and a stopped
    // one would be heard twice.
    if (state == AL_PAUSED) alSourcePlay(it->second);
}

// Frees a voice's source (and a stream's buffers) for another.
void OpenAlAudioBackend::Release(std::map<VoiceId, unsigned>::iterator voice) {
    // The buffer can be changed only on a source that is not playing, and clearing it also empties
    // a stream's queue, which lets the buffers be deleted.
    alSourceStop(voice->second);
    alSourcei(voice->second, AL_BUFFER, 0);
    if (auto s = streams_.find(voice->first); s != streams_.end()) {
        alDeleteBuffers(static_cast<ALsizei>(s->second.buffers.size()), s->second.buffers.data());
        streams_.erase(s);
    }
    voices_.erase(voice);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) Release(it);
}

// A source stops when its sound has played out; a streamed one also when it ran dry for a moment,
// which is not the end while its stream has more.
bool OpenAlAudioBackend::Finished(VoiceId voice, unsigned source) const {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return false;
    const auto s = streams_.find(voice);
    return s == streams_.end() || s->second.decoder->ended();
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = voices_.find(voice);
    // A paused voice still counts as playing, as its source is not stopped.
    return it != voices_.end() && !Finished(it->first, it->second);
}

void OpenAlAudioBackend::Update(float /*unscaledDeltaTime*/) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Feeding comes first, so a stream that ran dry is running again before the loop looks for
    // finished voices.
    if (feeding_ == Feeding::EachUpdate) Feed();
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Release erases the entry and makes its iterator invalid, so the next one is taken
        // beforehand.
        auto next = std::next(it);
        if (Finished(it->first, it->second)) {
            // Asked before Release, which destroys the decoder along with the stream.
            if (auto s = streams_.find(it->first); s != streams_.end() && s->second.decoder->broken())
                Log::Warning("[Audio] " + s->second.sound + " broke off: its stream is damaged");
            Release(it);
        }
        it = next;
    }
}

}  // namespace engine
