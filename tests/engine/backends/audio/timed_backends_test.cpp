/*
 * Checks the silent and the recording audio backend, which play nothing but track how long each
 * voice lasts. Time passes only through Update, which Advance calls in steps of 10 ms, so the
 * results do not hang on the real clock. The first test asks which voices still play as time goes
 * on; the second reads back the list of events that one voice leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/backends/audio/recording_audio_backend.h"
#include "engine/backends/audio/silent_audio_backend.h"
#include "support/wave_file.h"

namespace {

using engine::AudioClip;
using engine::RecordingAudioBackend;
using engine::VoiceStart;

// At 1000 Hz a sample is a millisecond, so 0.5 s gives 500 of them. Zeros will do, since only the
// length counts here.
AudioClip Clip(float seconds) {
    AudioClip clip;
    clip.sampleRate = 1000;
    clip.channels = 1;
    clip.samples.assign(static_cast<size_t>(seconds * 1000.0f), 0);
    return clip;
}

void Advance(engine::IAudioBackend& backend, float seconds) {
    // The slack keeps rounding from adding a step: 0.5 s stays at 50 updates even if the summed t
    // lands just below 0.5.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f)
        backend.Update(0.01f);
}

// A device-less backend keeps time as a sound card would: one-shots end after their length over
// their pitch, loops run until stopped, paused voices wait.
TEST(TimedAudioBackends, VoicesEndAfterTheirLengthOverTheirPitch) {
    engine::SilentAudioBackend backend;
    const int clip = backend.AddClip(Clip(1.0f));
    ASSERT_GE(clip, 0);
    EXPECT_EQ(backend.AddClip(AudioClip{}), -1) << "an empty clip is refused";
    VoiceStart plain, fast, looped;
    fast.pitch = 2.0f;
    looped.loop = true;
    const engine::VoiceId a = backend.Play(clip, plain);
    const engine::VoiceId b = backend.Play(clip, fast);
    const engine::VoiceId c = backend.Play(clip, looped);
    const engine::VoiceId paused = backend.Play(clip, plain);
    backend.Pause(paused);
    EXPECT_EQ(backend.Play(clip + 1, plain), 0u) << "an unknown clip starts nothing";

    // The fast voice lasts 1.0 / 2 = 0.5 s and is over by now, while the plain one has 0.4 s to
    // go. The checks keep about 0.1 s away from each end, so a step more or less does not matter.
    Advance(backend, 0.6f);
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_FALSE(backend.IsPlaying(b)) << "twice the pitch, half the length";
    Advance(backend, 0.5f);
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(c));
    EXPECT_TRUE(backend.IsPlaying(paused));
    backend.Resume(paused);
    Advance(backend, 0.9f);
    EXPECT_TRUE(backend.IsPlaying(paused)) << "it kept its whole second while paused";
    Advance(backend, 0.2f);
    EXPECT_FALSE(backend.IsPlaying(paused));
    backend.Stop(c);
    EXPECT_FALSE(backend.IsPlaying(c));
    EXPECT_EQ(backend.VoicesPlaying(), 0u);
}

TEST(TimedAudioBackends, TheRecordingKeepsEveryStartAndChange) {
    RecordingAudioBackend backend;
    const int clip = backend.AddClip(Clip(0.5f));
    VoiceStart start;
    start.sound = "audio/Coin";
    start.channel = "Effects";
    start.gain = 0.8f;
    start.pitch = 1.25f;
    start.pan = -0.5f;
    start.position = engine::Vector3{1, 2, 3};
    const engine::VoiceId v = backend.Play(clip, start);
    backend.SetMix(v, 0.4f, 0.25f);
    backend.Pause(v);
    backend.Pause(v);  // already paused: nothing new
    backend.Resume(v);
    // At pitch 1.25 the 0.5 s clip lasts 0.4 s, so it ends within this stretch. The pause cost no
    // time, as no Update ran before the Resume.
    Advance(backend, 0.5f);
    backend.SetMix(v, 1.0f, 0.0f);  // ended: nothing

    using Kind = RecordingAudioBackend::Kind;
    const auto& events = backend.events();
    // Seven calls touched the voice or the clock after Play, yet only three changes and the end
    // are added to the start.
    ASSERT_EQ(events.size(), 5u);
    const Kind kinds[] = {Kind::Play, Kind::Mix, Kind::Pause, Kind::Resume, Kind::End};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].kind, kinds[i]) << i;
        EXPECT_EQ(events[i].voice, v);
        EXPECT_EQ(events[i].start.sound, "audio/Coin") << "every event says which sound it was";
    }
    EXPECT_FLOAT_EQ(events[0].gain, 0.8f);
    EXPECT_FLOAT_EQ(events[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(events[1].pan, 0.25f);
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].channel, "Effects");
    EXPECT_FLOAT_EQ(backend.played()[0].pitch, 1.25f);
    EXPECT_EQ(*backend.played()[0].position, (engine::Vector3{1, 2, 3}));
}

}  // namespace
