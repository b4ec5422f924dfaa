/*
 * Holds streamed Ogg Vorbis playback to the whole decode of the same bytes. One clip is decoded in
 * full as the reference, another is loaded with a length limit that can make it keep the encoded
 * bytes instead; where it does, an AudioStream opened on it must give the reference's samples. The
 * tests cover when a clip is streamed, reads of several sizes with and without looping, and
 * damaged input. The sounds come from assets/audio under SY_SOURCE_DIR, or under the working
 * directory when that is unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"

namespace {

std::string Shipped(const std::string& file) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "assets/audio" / file).string();
}

// A file that cannot be opened gives an empty vector; the size check in the damaged-stream test
// catches that.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything a stream gives, read `chunk` frames at a time, up to `limit` frames.
std::vector<int16_t> ReadAll(engine::AudioStream& stream, size_t chunk, bool loop, size_t limit) {
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(chunk * static_cast<size_t>(stream.channels()));
    // The limit is looked at before each read, so the result can run past it by up to chunk - 1
    // frames. It is also what stops a looped stream, which has no end of its own.
    while (out.size() < limit * static_cast<size_t>(stream.channels())) {
        // Read counts in frames while the vectors count in samples, hence the factor of channels()
        // around it.
        const size_t got = stream.Read(buffer.data(), chunk, loop);
        if (got == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got) * stream.channels());
    }
    return out;
}

TEST(AudioStream, OnlyLongVorbisIsStreamedAndItKeepsItsLengthAndFormat) {
    const struct {
        const char* file;
        float streamLongerThan;
        bool streamed;
    } cases[] = {
        {"music.ogg", 4.0f, true},      // 16 s
        {"music.ogg", 16.5f, false},    // not longer than the limit
        {"pickup.ogg", 4.0f, false},    // 0.12 s
        {"pickup.ogg", 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " over " + std::to_string(c.streamLongerThan) + " s");
        engine::AudioClip whole, clip;
        std::string error;
        ASSERT_TRUE(engine::LoadAudioFile(Shipped(c.file), whole, error)) << error;
        // The last argument is the length in seconds above which a Vorbis file is streamed; the
        // call before leaves it out and gets the full decode. At 0 even the 0.12 s pickup is
        // streamed.
        ASSERT_TRUE(engine::LoadAudioFile(Shipped(c.file), clip, error, c.streamLongerThan)) << error;
        EXPECT_EQ(clip.streamed(), c.streamed);
        EXPECT_EQ(clip.samples.empty(), c.streamed) << "a streamed clip holds no samples";
        EXPECT_EQ(clip.frames(), whole.frames());
        EXPECT_EQ(clip.sampleRate, whole.sampleRate);
        EXPECT_EQ(clip.channels, whole.channels);
        if (c.streamed) {
            EXPECT_EQ(clip.encoded->size(), std::filesystem::file_size(Shipped(c.file)));
        }
    }
}

TEST(AudioStream, ReadInAnyChunksItGivesTheDecodedSamplesAndALoopJoinsUpAsAWholeLoopDoes) {
    engine::AudioClip whole, clip;
    std::string error;
    ASSERT_TRUE(engine::LoadAudioFile(Shipped("level_complete.ogg"), whole, error)) << error;
    ASSERT_TRUE(engine::LoadAudioFile(Shipped("level_complete.ogg"), clip, error, 0.0f)) << error;
    ASSERT_TRUE(clip.streamed());
    const size_t frames = whole.frames();
    // From one frame a read up to five more than the sound holds, where a one-shot has to come
    // back short and a loop has to get past the seam.
    for (size_t chunk : {size_t{1}, size_t{777}, size_t{4096}, frames, frames + 5}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        std::unique_ptr<engine::AudioStream> once = engine::AudioStream::Open(clip, error);
        ASSERT_TRUE(once) << error;
        // A limit of three lengths leaves room for surplus, so a stream running on past its end
        // shows as a longer vector.
        EXPECT_EQ(ReadAll(*once, chunk, false, frames * 3), whole.samples);
        EXPECT_TRUE(once->ended());
        EXPECT_FALSE(once->broken());
        int16_t more[8];
        EXPECT_EQ(once->Read(more, 4, false), 0u) << "a one-shot gives nothing after its end";

        std::unique_ptr<engine::AudioStream> looped = engine::AudioStream::Open(clip, error);
        ASSERT_TRUE(looped) << error;
        const size_t passes = 2;
        const std::vector<int16_t> got = ReadAll(*looped, chunk, true, frames * passes + frames / 2);
        std::vector<int16_t> expected;
        // Four passes are enough reference: the loop is read to 2.5 passes and can overshoot by at
        // most frames + 4, the largest chunk less one.
        for (size_t p = 0; p < passes + 2; ++p)
            expected.insert(expected.end(), whole.samples.begin(), whole.samples.end());
        // Must come before the resize: expected is cut to the length of got, so a loop that
        // stopped early would otherwise compare equal.
        ASSERT_GE(got.size(), frames * passes + frames / 2);
        expected.resize(got.size());
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(looped->ended());
    }
}

TEST(AudioStream, ADamagedStreamPlaysWhatAWholeDecodeOfItWouldAndALoopOfItNeverHangs) {
    const std::vector<uint8_t> music = FileBytes(Shipped("music.ogg"));
    // Keeps the slices below inside the file: 4000 bytes are overwritten from a third of the way
    // in, and another case takes the first 4000.
    ASSERT_GT(music.size(), 20000u);
    std::vector<uint8_t> garbled = music;
    for (size_t i = garbled.size() / 3; i < garbled.size() / 3 + 4000; ++i)
        garbled[i] = static_cast<uint8_t>(i * 131u);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"garbled in the middle", garbled},
        {"cut in half", std::vector<uint8_t>(music.begin(), music.begin() + std::ptrdiff_t(music.size() / 2))},
        {"headers and a page", std::vector<uint8_t>(music.begin(), music.begin() + 4000)},
        {"a page of garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioClip whole, clip;
        std::string wholeError, error;
        const bool decodes = engine::DecodeAudio(c.bytes, whole, wholeError);
        // A limit of 0 asks for streaming at any length. Three outcomes are allowed: a refusal, if
        // the whole decode refuses too; a clip decoded whole after all; or a streamed one, which
        // is played and compared below.
        if (!engine::ReadAudio(c.bytes, clip, error, 0.0f)) {
            EXPECT_FALSE(decodes) << "streaming refused what a whole decode takes: " << error;
            EXPECT_FALSE(error.empty());
            continue;
        }
        if (!clip.streamed()) {  // no length to stream by: decoded whole
            EXPECT_EQ(clip.samples, whole.samples);
            continue;
        }
        std::unique_ptr<engine::AudioStream> stream = engine::AudioStream::Open(clip, error);
        ASSERT_TRUE(stream) << error;
        // The limit is only a ceiling, so that a stream that never ends fails the test instead of
        // hanging it; 16 s at 22050 Hz is about 353,000 frames.
        const std::vector<int16_t> played = ReadAll(*stream, 4096, false, 1u << 24);
        EXPECT_TRUE(stream->ended());
        if (decodes)
            EXPECT_EQ(played, whole.samples);
        else
            EXPECT_TRUE(played.empty()) << wholeError;

        std::unique_ptr<engine::AudioStream> looped = engine::AudioStream::Open(clip, error);
        ASSERT_TRUE(looped) << error;
        // One sample per frame, which is enough because the shipped sounds are mono; two channels
        // would need twice the room.
        std::vector<int16_t> buffer(4096);
        size_t total = 0;
        // A loop with sound in it never ends by itself, so the number of reads is bounded. One
        // with nothing to play has to report its end rather than spin.
        for (int i = 0; i < 200 && !looped->ended(); ++i) {
            const size_t got = looped->Read(buffer.data(), buffer.size(), true);
            ASSERT_LE(got, buffer.size());
            total += got;
        }
        EXPECT_EQ(total > 0, !played.empty()) << "a loop repeats the part that plays, or ends at once";
    }
}

}  // namespace
