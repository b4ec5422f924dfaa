/*
 * Decodes a streamed clip piece by piece into the caller's buffer. Open checks that the bytes
 * match the clip's format and gives the decoder to the new stream, which closes it when destroyed.
 * Read pulls frames until the request is filled or the sound ends, rewinding for a loop; once
 * `ended_` is set, later reads return 0.
 */
#include "engine/audio/audio_stream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>

namespace engine {

struct AudioStream::Decoder {
    stb_vorbis* vorbis = nullptr;
};

std::unique_ptr<AudioStream> AudioStream::Open(const AudioClip& clip, std::string& error) {
    if (!clip.streamed() || clip.encoded->empty()) {
        error = "the clip is not streamed";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(clip.encoded->data(), static_cast<int>(clip.encoded->size()),
                                                &code, nullptr);
    if (!vorbis) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels != clip.channels || static_cast<int>(info.sample_rate) != clip.sampleRate) {
        stb_vorbis_close(vorbis);
        error = "the Ogg Vorbis stream changed its format";
        return nullptr;
    }
    std::unique_ptr<AudioStream> stream(new AudioStream());
    // Shared ownership keeps the bytes alive for the decoder even if the clip goes away during
    // playback.
    stream->bytes_ = clip.encoded;
    stream->decoder_ = new Decoder{vorbis};
    stream->sampleRate_ = clip.sampleRate;
    stream->channels_ = clip.channels;
    stream->frames_ = clip.encodedFrames;
    return stream;
}

AudioStream::~AudioStream() {
    if (decoder_) stb_vorbis_close(decoder_->vorbis);
    delete decoder_;
}

size_t AudioStream::Read(int16_t* out, size_t frames, bool loop) {
    size_t done = 0;
    while (done < frames && !ended_) {
        const size_t want = frames - done;
        // The decoder takes its limit in shorts but returns frames: 512 stereo frames ask for 1024
        // shorts. The cap keeps the limit within int, and the loop fetches the rest.
        const int got = stb_vorbis_get_samples_short_interleaved(
            decoder_->vorbis, channels_, out + done * static_cast<size_t>(channels_),
            static_cast<int>(std::min<size_t>(want * static_cast<size_t>(channels_), 1u << 30)));
        if (got > 0) {
            done += static_cast<size_t>(got);
            position_ += static_cast<size_t>(got);
            continue;
        }
        // The end of a pass. One that stopped short of the length the last page promised is
        // damaged; a loop still repeats what there is, unless nothing decodes at all.
        if (position_ < frames_) broken_ = true;
        // A pass that gave no frames must end the stream, or a looping read would rewind forever.
        if (!loop || position_ == 0 || !stb_vorbis_seek_start(decoder_->vorbis)) {
            ended_ = true;
            break;
        }
        position_ = 0;
    }
    return done;
}

}  // namespace engine
