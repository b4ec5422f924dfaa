/*
 * Drives AudioManager over a backend that records events in place of playing them, and checks the
 * gain, pitch, pan and order of what was recorded. A test writes and loads its sounds with Sound,
 * plays them through audio(), moves time on with Frames and reads the result from the backend,
 * often filtered by Of. The fixture installs its own preference store, backend and assets folder
 * globally and takes them out again afterwards. Warnings and errors logged in between gather in
 * problems, so a test can demand silence or exact messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/audio/recording_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"
#include "toolkit/audio/audio_manager.h"

namespace {

using DrovaneTools::Audio::AudioChannel;
using DrovaneTools::Audio::AudioData;
using DrovaneTools::Audio::AudioManager;
using Kind = engine::RecordingAudioBackend::Kind;

// A manager over the recording backend, with its sounds in a temporary assets folder: one half-second
// tone (audio/tone.wav) that every sound asset written by Sound() plays unless told otherwise.
class AudioManagerTest : public ::testing::Test {
protected:
    // The store, backend and assets folder are in place before the world exists, so a manager that
    // comes with the world meets the test's own.
    void SetUp() override {
        engine::Prefs::SetStore(prefs);
        engine::AudioOutput::Install(backend);
        dir.Write("audio/tone.wav", sy_test::WaveBytes(22050, 1, sy_test::Tone(0.5f)));
        engine::Assets::SetFolder(dir.path());
        // The listener captures this, so TearDown has to remove it before the fixture goes away.
        logId = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.type != engine::LogType::Message) problems.push_back(e.message);
        });
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The world goes first, while the backend, store and assets it may still use are
        // installed.
        world.reset();
        engine::Log::RemoveListener(logId);
        engine::Assets::Clear();
        engine::Assets::SetFolder("");
        engine::AudioOutput::Install(nullptr);
        engine::Prefs::SetStore(nullptr);
    }

    // Writes the asset's JSON and loads it by name. Sound("audio/Coin", "\"volume\": 0.5") creates
    // data/audio/Coin.json with the tone as its file and a volume of 0.5.
    AudioData* Sound(const std::string& name, const std::string& fields = "") {
        // The tone unless the fields name a file of their own: a member given twice is an error.
        const std::string file = fields.find("\"file\"") == std::string::npos ? R"("file": "audio/tone.wav")" : "";
        // The comma goes in only when both parts have text; a stray one would make the JSON
        // invalid.
        const std::string all = file + (file.empty() || fields.empty() ? "" : ", ") + fields;
        dir.Write("data/" + name + ".json", R"({"type": "DrovaneTools.Audio.AudioData", "fields": {)" + all + "}}");
        return engine::Assets::Load<AudioData>(name);
    }
    // Asked for anew at each call, so that after the world is replaced a test reaches the new
    // world's manager.
    AudioManager* audio() { return AudioManager::Instance(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->Tick(dt);
    }
    std::vector<engine::RecordingAudioBackend::Event> Of(Kind kind) const {
        std::vector<engine::RecordingAudioBackend::Event> out;
        for (const auto& e : backend->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The highest number of voices of a sound that were playing at the same time.
    int MostAtOnce(const std::string& sound) const {
        // Counts up at a Play and down at an End, in recorded order. Play, Play, End, Play peaks
        // at 2, but Play, Play, Play, End peaks at 3, so a voice stopped too late is noticed. A
        // paused voice still counts.
        int now = 0, most = 0;
        for (const auto& e : backend->events()) {
            if (e.start.sound != sound) continue;
            if (e.kind == Kind::Play) most = std::max(most, ++now);
            if (e.kind == Kind::End) --now;
        }
        return most;
    }

    // Held by the fixture and not by the world, so stored settings outlive a world that a test
    // replaces.
    std::shared_ptr<engine::MemoryPrefsStore> prefs = std::make_shared<engine::MemoryPrefsStore>();
    std::shared_ptr<engine::RecordingAudioBackend> backend =
        std::make_shared<engine::RecordingAudioBackend>();
    sy_test::TempDir dir;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> problems;
    int logId = 0;
};

TEST_F(AudioManagerTest, AVoiceIsMixedFromItsBaseVolumeTheCallersVolumeAndItsChannel) {
    AudioData* coin = Sound("audio/Coin", R"("volume": 0.5)");
    AudioData* tap = Sound("audio/Tap", R"("channel": "Interface", "volume": 1)");
    ASSERT_TRUE(coin && tap);
    audio()->SetVolume(AudioChannel::Effects, 0.8f);
    EXPECT_TRUE(audio()->Play(coin, 1.2f));
    // The second argument is the pitch and the third the caller's volume.
    EXPECT_TRUE(audio()->Play(tap, 1.0f, 0.25f));
    EXPECT_TRUE(audio()->Play("audio/Coin"));

    const auto played = backend->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].sound, "audio/Coin");
    EXPECT_EQ(played[0].channel, "Effects");
    // The asset's 0.5 times the caller's default of 1 times the channel's 0.8.
    EXPECT_FLOAT_EQ(played[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.2f);
    EXPECT_FALSE(played[0].position);
    EXPECT_EQ(played[1].channel, "Interface");
    EXPECT_FLOAT_EQ(played[1].gain, 0.25f) << "the interface channel is at its default, 1";
    EXPECT_EQ(played[2].sound, "audio/Coin") << "played by name";
    EXPECT_TRUE(problems.empty());
}

// Changes the settings while music plays, checks the stored keys and the live voice, then replaces
// the world and expects the same settings from the store alone.
TEST_F(AudioManagerTest, ChannelVolumeAndMuteAreStoredAndHoldAcrossARestart) {
    AudioData* music = Sound("audio/Music", R"("channel": "Music", "loop": true)");
    const AudioManager::Handle playing = audio()->Play(music);
    audio()->SetVolume(AudioChannel::Music, 0.3f);
    audio()->SetMuted(AudioChannel::Effects, true);
    audio()->SetVolume(AudioChannel::Interface, 7.0f);  // clamped
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("audioMusicVolume"), 0.3f);
    EXPECT_EQ(engine::Prefs::GetInt("audioEffectsMuted"), 1);
    EXPECT_FLOAT_EQ(audio()->Volume(AudioChannel::Interface), 1.0f);
    ASSERT_FALSE(Of(Kind::Mix).empty()) << "the playing music follows its channel's volume at once";
    EXPECT_FLOAT_EQ(Of(Kind::Mix).back().gain, 0.3f);
    audio()->SetMuted(AudioChannel::Music, true);
    // Muting shows as a mix with gain 0 and not as an end. The volume is kept apart from it, which
    // is why unmuting below gives 0.3 again.
    EXPECT_FLOAT_EQ(Of(Kind::Mix).back().gain, 0.0f);
    EXPECT_TRUE(audio()->IsPlaying(playing)) << "muted music keeps its place";
    audio()->SetMuted(AudioChannel::Music, false);
    EXPECT_FLOAT_EQ(Of(Kind::Mix).back().gain, 0.3f);

    // A new run: a new world and manager over the same store.
    world = std::make_unique<engine::World>();
    // The assignment above builds the new world before it destroys the old one. With the loaded
    // assets dropped as well, the pointer in music is not used again: the sound is played by name
    // below.
    engine::Assets::Clear();
    // Drops the first run's events, so that indices 0 and 1 below belong to the new run.
    backend->Clear();
    EXPECT_FLOAT_EQ(audio()->Volume(AudioChannel::Music), 0.3f);
    EXPECT_TRUE(audio()->Muted(AudioChannel::Effects));
    EXPECT_FALSE(audio()->Muted(AudioChannel::Music));
    audio()->Play("audio/Music");
    audio()->Play(Sound("audio/Coin"));
    ASSERT_EQ(backend->played().size(), 2u);
    EXPECT_FLOAT_EQ(backend->played()[0].gain, 0.3f);
    EXPECT_FLOAT_EQ(backend->played()[1].gain, 0.0f) << "effects stay muted";
}

// Five plays with room for two copies mean three early stops, and those must hit the first three
// voices in the order they started.
TEST_F(AudioManagerTest, ABurstIsHeldToTheCopyLimitByStoppingTheOldestCopies) {
    AudioData* coin = Sound("audio/Coin", R"("maxCopies": 2)");
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(audio()->Play(coin));
        EXPECT_LE(audio()->Copies(coin), 2);
    }
    EXPECT_EQ(backend->played().size(), 5u) << "every onset is heard";
    // Copies is read only after each Play returns; this also catches a third voice that sounds for
    // a moment within the call.
    EXPECT_EQ(MostAtOnce("audio/Coin"), 2);
    const auto ended = Of(Kind::End);
    ASSERT_EQ(ended.size(), 3u);
    const auto starts = Of(Kind::Play);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ended[i].voice, starts[i].voice) << "the oldest make way first";
    // Another sound has a limit of its own.
    AudioData* tick = Sound("audio/Tick", R"("maxCopies": 1)");
    audio()->Play(tick);
    // Starting the tick must not have pushed out a coin.
    EXPECT_EQ(audio()->Copies(coin), 2);
    Frames(40);  // 0.66 s: the half-second tones have ended
    EXPECT_EQ(audio()->Copies(coin), 0);
    EXPECT_EQ(audio()->Copies(tick), 0);
}

// Both sounds loop, so no voice ends by itself and each End event comes from a stop.
TEST_F(AudioManagerTest, PauseResumeAndStopActOnOneVoiceOrAChannel) {
    AudioData* music = Sound("audio/Music", R"("channel": "Music", "loop": true)");
    AudioData* coin = Sound("audio/Coin", R"("loop": true)");
    const AudioManager::Handle m = audio()->Play(music);
    const AudioManager::Handle c = audio()->Play(coin);
    audio()->Pause(m);
    EXPECT_EQ(Of(Kind::Pause).size(), 1u);
    audio()->Pause(m);  // already paused
    EXPECT_EQ(Of(Kind::Pause).size(), 1u);
    audio()->Resume(m);
    EXPECT_EQ(Of(Kind::Resume).size(), 1u);
    audio()->PauseAll(AudioChannel::Effects);
    // One more than before: pausing the effects channel leaves the music alone.
    ASSERT_EQ(Of(Kind::Pause).size(), 2u);
    EXPECT_EQ(Of(Kind::Pause).back().start.sound, "audio/Coin");
    audio()->ResumeAll(AudioChannel::Effects);
    audio()->StopAll(AudioChannel::Music);
    EXPECT_FALSE(audio()->IsPlaying(m));
    EXPECT_TRUE(audio()->IsPlaying(c));
    audio()->Stop(c);
    EXPECT_FALSE(audio()->IsPlaying(c));
    audio()->Stop(c);  // twice: nothing
    // A default handle names no voice and has to be accepted quietly.
    audio()->Stop({});
    // One from StopAll on the music channel and one from the first Stop of the coin.
    EXPECT_EQ(Of(Kind::End).size(), 2u);
}

TEST_F(AudioManagerTest, GoingToTheBackgroundPausesEverythingAndComingBackResumesIt) {
    AudioData* music = Sound("audio/Music", R"("channel": "Music", "loop": true)");
    AudioData* coin = Sound("audio/Coin");
    AudioData* hum = Sound("audio/Hum", R"("loop": true)");
    const AudioManager::Handle m = audio()->Play(music);
    audio()->Play(coin);
    const AudioManager::Handle h = audio()->Play(hum);
    audio()->Pause(h);  // paused by its caller: stays paused after the return
    // Removes the Pause event of the hum, so that the count below covers only what losing focus
    // caused.
    backend->Clear();

    world->SetFocus(false);
    EXPECT_TRUE(audio()->Backgrounded());
    // The music and the coin; the hum was already paused and gets no second event.
    EXPECT_EQ(Of(Kind::Pause).size(), 2u);
    // One second, twice the length of the coin's tone. Had the coin run on in the background, it
    // would have ended by now.
    Frames(60);
    EXPECT_TRUE(audio()->IsPlaying(m));
    EXPECT_FALSE(audio()->Play(coin)) << "a one-shot nobody would hear is dropped";
    const AudioManager::Handle second = audio()->Play(Sound("audio/Loop", R"("loop": true)"));
    EXPECT_TRUE(second) << "a loop starts, paused";
    // Only the loop reached the backend; the dropped coin left no Play event.
    ASSERT_EQ(backend->played().size(), 1u);

    world->SetFocus(true);
    std::vector<std::string> resumed;
    for (const auto& e : Of(Kind::Resume))
        resumed.push_back(e.start.sound);
    // Sorted because the order in which voices resume is not part of the check. The hum must be
    // absent, as its caller paused it.
    std::sort(resumed.begin(), resumed.end());
    EXPECT_EQ(resumed, (std::vector<std::string>{"audio/Coin", "audio/Loop", "audio/Music"}));
    Frames(1);
    EXPECT_EQ(Of(Kind::End).size(), 0u) << "the coin kept what was left of it while in the background";
    EXPECT_TRUE(audio()->Play(coin));
}

// The assets for the missing and the broken file load without complaint; the fault comes out when
// they are played. Three rounds check that the reports do not repeat and that a good sound still
// plays after each failure.
TEST_F(AudioManagerTest, AMissingOrBrokenFileIsReportedOnceAndTheRestPlaysOn) {
    dir.Write("audio/broken.ogg", "OggS and then nothing that decodes");
    AudioData* missing = Sound("audio/Missing", R"("file": "audio/missing.ogg")");
    AudioData* broken = Sound("audio/Broken", R"("file": "audio/broken.ogg")");
    AudioData* coin = Sound("audio/Coin");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio()->Play(missing));
        EXPECT_FALSE(audio()->Play(broken));
        EXPECT_FALSE(audio()->Play("audio/NoSuchSound"));
        EXPECT_TRUE(audio()->Play(coin));
        Frames(1);
    }
    EXPECT_EQ(backend->playedSounds(), (std::vector<std::string>(3, "audio/Coin")));
    // Nine plays fail, yet only the first round logs: one line each for the missing and the broken
    // file, then two for the unknown name. The loader's line is problems[2], whose text is not
    // checked here.
    ASSERT_EQ(problems.size(), 4u) << "one line a file, and the asset loader's own for the unknown name";
    EXPECT_EQ(problems[0], "[Audio] cannot play audio/Missing: audio/missing.ogg: no such file");
    EXPECT_EQ(problems[1],
              "[Audio] cannot play audio/Broken: audio/broken.ogg: not a readable Ogg Vorbis stream");
    EXPECT_EQ(problems[3], "[Audio] no audio data named audio/NoSuchSound");
}

// Level falls in a straight line from full at minDistance (2) to silence at range (20), a span of
// 18 units.
TEST_F(AudioManagerTest, ASpatialSoundIsPlacedByTheListenerAndFollowsItWhenItMoves) {
    AudioData* chime =
        Sound("audio/Chime", R"("spatial": true, "minDistance": 2, "range": 20, "loop": true)");
    AudioData* flat = Sound("audio/Flat");
    engine::SceneObject* ears = world->CreateObject("Ears");
    audio()->listener = ears->transform();
    audio()->PlayAt(chime, {-10, 0, 0});
    audio()->PlayAt(chime, {0, 0, 30});
    audio()->PlayAt(flat, {-10, 0, 0});  // not spatial: the position is ignored
    auto played = backend->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_LT(played[0].pan, -0.99f) << "left of the listener, heard on the left";
    // The sound is 10 units away, so (20 - 10) / 18, about 0.56, remains.
    EXPECT_NEAR(played[0].gain, 10.0f / 18.0f, 1e-4f) << "10 of the 18 units from full level to silence left";
    EXPECT_EQ(*played[0].position, (engine::Vector3{-10, 0, 0}));
    EXPECT_FLOAT_EQ(played[1].gain, 0.0f) << "beyond the range, silent";
    EXPECT_FLOAT_EQ(played[2].pan, 0.0f);
    EXPECT_FLOAT_EQ(played[2].gain, 1.0f);
    EXPECT_FALSE(played[2].position);

    backend->Clear();
    // The first chime is now 25 units away, past the range. The second is 10 to the side and 5
    // ahead, sqrt(125) or about 11.18 away, which leaves (20 - 11.18) / 18, about 0.49.
    ears->transform()->SetPosition({-10, 0, 25});
    // The new position is picked up by a tick, not by SetPosition itself.
    Frames(1);
    const auto mixes = Of(Kind::Mix);
    ASSERT_EQ(mixes.size(), 2u) << "both spatial voices follow the listener; the plain one keeps its mix";
    for (const auto& mix : mixes) {
        // The two chimes differ in z (0 and 30), which tells their mixes apart whatever order they
        // come in.
        if (mix.start.position->z == 0.0f) {
            EXPECT_FLOAT_EQ(mix.gain, 0.0f) << "now 25 away";
        } else {
            EXPECT_GT(mix.pan, 0.3f) << "now to the listener's right";
            EXPECT_NEAR(mix.gain, (20.0f - std::sqrt(125.0f)) / 18.0f, 1e-4f);
        }
    }
}

// A variation of 0.2 around a pitch of 1.5 allows 1.2 to 1.8. The test also wants values below
// 1.35 and above 1.65, so a variation stuck near the middle fails.
TEST_F(AudioManagerTest, PitchVariationStaysInItsBoundsAndLeavesTheGamesDrawsAlone) {
    AudioData* step = Sound("audio/Step", R"("pitchVariation": 0.2, "maxCopies": 100)");
    engine::Random::InitState(7);
    const engine::Random::State before = engine::Random::GetState();
    // Both start on the wrong side of the allowed band, so the first recorded pitch replaces them.
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i)
        audio()->Play(step, 1.5f);
    // The backend keeps every onset, so all 200 pitches are looked at even though at most 100
    // copies may sound together.
    for (const auto& p : backend->played()) {
        low = std::min(low, p.pitch);
        high = std::max(high, p.pitch);
    }
    EXPECT_GE(low, 1.5f * 0.8f - 1e-4f);
    EXPECT_LE(high, 1.5f * 1.2f + 1e-4f);
    EXPECT_LT(low, 1.5f * 0.9f) << "the variation spreads";
    EXPECT_GT(high, 1.5f * 1.1f);
    const engine::Random::State after = engine::Random::GetState();
    // Equal state after 200 plays shows that no pitch was drawn from engine::Random, so playing
    // sounds cannot shift the game's own random sequence.
    EXPECT_TRUE(std::equal(std::begin(after.s), std::end(after.s), std::begin(before.s)));
}

// Each case is well-formed JSON with a value the loader must refuse. It has to list the file among
// the failures and log a message that names both the fault and the file.
TEST_F(AudioManagerTest, AudioDataTheManagerCannotPlayFailsToLoadLikeOtherBrokenData) {
    // error is a part of the expected message, not the whole. The case with minDistance and range
    // both 10 shows that equal values are refused too.
    const struct {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("file": "../outside.wav")", "file: \"../outside.wav\" is not a file under the assets folder"},
        {R"("file": "")", "file: \"\" is not a file under the assets folder"},
        {R"("volume": 1.5)", "fields.volume: 1.5 is out of range: allowed [0, 1]"},
        {R"("pitchVariation": -0.1)", "fields.pitchVariation: -0.1 is out of range: allowed [0, 0.5]"},
        {R"("spatial": true, "minDistance": 10, "range": 10)", "range: 10.000000 must exceed minDistance"},
        {R"("maxCopies": 0)", "maxCopies: 0 is below 1"},
        {R"("channel": "Voice")", "channel"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // A name of its own for each case keeps an earlier failure from standing in for this one.
        const std::string name = "audio/Bad" + std::to_string(n++);
        // Makes problems[0] the first message of this case.
        problems.clear();
        Sound(name, c.fields);
        const auto& failures = engine::Assets::Failures();
        EXPECT_NE(std::find(failures.begin(), failures.end(), "data/" + name + ".json"), failures.end());
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find(c.error), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("data/" + name + ".json"), std::string::npos) << problems[0];
    }
}

}  // namespace
