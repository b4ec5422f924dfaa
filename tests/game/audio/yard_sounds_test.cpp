/*
 * Plays the shipped yard and judges its sound from the log of a recording backend. One test lets a
 * bot finish a whole level and then searches that log for order, pitch, overlap and agreement with
 * the haptics; the others take the focus away and press the mute buttons. The log grows from
 * set-up onwards, so a test runs the game first and asks afterwards. Events carry the frame they
 * happened in, which is what ties sounds to haptics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/audio/recording_audio_backend.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/menus/sound_toggle.h"
#include "support/shipped_yard.h"
#include "toolkit/audio/audio_manager.h"

namespace {

using namespace StorageYard;
using DrovaneTools::Audio::AudioChannel;
using DrovaneTools::Audio::AudioManager;
using Kind = engine::RecordingAudioBackend::Kind;
using engine::HapticPattern;

// The shipped yard with its shipped sounds, played by the bot, heard by the recording backend.
class YardSoundsTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        // The backend has to be in place before the yard is built, or the start of the music would
        // be missing from the log.
        engine::AudioOutput::Install(audio);
        ShippedYardTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so stop here before
        // using a world that may not exist.
        if (HasFatalFailure()) return;
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
    void TearDown() override {
        // The yard goes first, while its audio output is still installed.
        ShippedYardTest::TearDown();
        engine::AudioOutput::Install(nullptr);
    }
    bool PlayOneLevel() {
        GameController* game = GameController::Instance();
        // A fresh yard starts at level 1, so reaching 2 means one level completed. The result is
        // false when there is no controller or the time runs out.
        return game && RunUntil([game] { return game->level.Value() == 2; }, 240.0f);
    }
    // The frames in which a haptic pattern fired.
    std::vector<uint64_t> HapticFrames(HapticPattern pattern) const {
        std::vector<uint64_t> out;
        for (const auto& p : haptics->played())
            if (p.pattern == pattern) out.push_back(p.frame);
        return out;
    }
    std::vector<engine::RecordingAudioBackend::Event> Plays(const std::string& sound) const {
        std::vector<engine::RecordingAudioBackend::Event> out;
        for (const auto& e : audio->events())
            if (e.kind == Kind::Play && e.start.sound == sound) out.push_back(e);
        return out;
    }

    std::shared_ptr<engine::RecordingAudioBackend> audio = std::make_shared<engine::RecordingAudioBackend>();
};

TEST_F(YardSoundsTest, ALevelPlaysItsSoundsInOrderAtTheirMoments) {
    ASSERT_TRUE(PlayOneLevel()) << "the bot completed no level";
    const std::vector<std::string> sounds = audio->playedSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "audio/Music") << "the music bed starts with the yard";
    const auto music = Plays("audio/Music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].start.loop);
    EXPECT_EQ(music[0].start.channel, "Music");

    // The level's story: the pad fills, opens, items are picked up and dropped, bought, paid in packs,
    // and the level completes last.
    auto first = [&](const std::string& s) {
        // Gives the index of the first play, or sounds.size() when there is none, which the loop
        // below uses to find sounds never played.
        return std::find(sounds.begin(), sounds.end(), s) - sounds.begin();
    };
    auto last = [&](const std::string& s) {
        // Counts back from the end: in {A, B, A} the search for A stops at once, giving 3 - 0 - 1
        // = 2. A sound never played gives -1.
        return sounds.rend() - std::find(sounds.rbegin(), sounds.rend(), s) - 1;
    };
    for (const char* s : {"audio/UnlockFill", "audio/Unlock", "audio/PickUp", "audio/Drop", "audio/Purchase",
                          "audio/PackBurst", "audio/PackArrive", "audio/LevelComplete", "audio/Footstep"})
        EXPECT_LT(first(s), static_cast<long>(sounds.size())) << s << " was never played";
    EXPECT_LT(first("audio/UnlockFill"), first("audio/Unlock"));
    // The last fill is compared too, so no fill may sound after the first opening.
    EXPECT_LT(last("audio/UnlockFill"), first("audio/Unlock"));
    EXPECT_LT(first("audio/Unlock"), first("audio/PickUp"));
    EXPECT_LT(first("audio/PickUp"), first("audio/Drop"));
    EXPECT_LT(first("audio/Drop"), first("audio/Purchase"));
    EXPECT_LT(first("audio/Purchase"), first("audio/PackBurst"));
    EXPECT_LT(first("audio/PackBurst"), first("audio/PackArrive"));
    // First and last play coincide, so it sounded exactly once.
    EXPECT_EQ(last("audio/LevelComplete"), first("audio/LevelComplete"));
    EXPECT_GT(first("audio/LevelComplete"), last("audio/PackArrive"));

    // Pick-ups climb with the stack: each is higher than the one before unless a drop came between.
    const auto pickUps = Plays("audio/PickUp");
    ASSERT_GE(pickUps.size(), 2u);
    EXPECT_FLOAT_EQ(pickUps[0].start.pitch, 1.0f);
    int climbs = 0;
    {
        float previous = 0.0f;
        // Starts as true because the first pick-up has nothing to be compared with. Pick, pick,
        // drop, pick counts one climb: the second pick-up is compared, the third follows a drop
        // and is not.
        bool dropped = true;
        for (const auto& e : audio->events()) {
            if (e.kind != Kind::Play) continue;
            if (e.start.sound == "audio/Drop") dropped = true;
            if (e.start.sound != "audio/PickUp") continue;
            if (!dropped) {
                EXPECT_GT(e.start.pitch, previous) << "a pick-up at frame " << e.frame;
                ++climbs;
            }
            previous = e.start.pitch;
            dropped = false;
        }
    }
    // Without this the pitch check could pass by never comparing anything.
    EXPECT_GE(climbs, 1) << "the bot carries more than one item at a time";

    // Each plays in the frame its haptic fires: pick-ups and drops with light impacts, the lucky or
    // plain opening with success or a medium impact, the completion with success.
    auto framesOf = [](const std::vector<engine::RecordingAudioBackend::Event>& events) {
        std::vector<uint64_t> out;
        for (const auto& e : events)
            out.push_back(e.frame);
        return out;
    };
    const std::vector<uint64_t> light = HapticFrames(HapticPattern::LightImpact);
    for (uint64_t frame : framesOf(pickUps))
        EXPECT_TRUE(std::count(light.begin(), light.end(), frame)) << "a pick-up at frame " << frame;
    for (uint64_t frame : framesOf(Plays("audio/Drop")))
        EXPECT_TRUE(std::count(light.begin(), light.end(), frame)) << "a drop at frame " << frame;
    const std::vector<uint64_t> success = HapticFrames(HapticPattern::Success);
    for (uint64_t frame : framesOf(Plays("audio/LevelComplete")))
        EXPECT_TRUE(std::count(success.begin(), success.end(), frame));
    // Arrivals close together share one selection tick; each sounds within 0.1 s after one.
    const std::vector<uint64_t> selection = HapticFrames(HapticPattern::Selection);
    // Six frames are 0.1 s at 60 frames a second: a tick in frame 100 covers arrivals in frames
    // 100 to 106.
    for (uint64_t frame : framesOf(Plays("audio/PackArrive")))
        EXPECT_TRUE(std::any_of(selection.begin(), selection.end(),
                                [frame](uint64_t f) { return f <= frame && frame <= f + 6; }))
            << "an arrival at frame " << frame;

    // Every sale sends five packs, and its arrivals overlap, but no more than two ticks sound at once.
    const auto arrivals = Plays("audio/PackArrive");
    EXPECT_EQ(arrivals.size() % 5, 0u);
    // Two bursts, for example, must lead to exactly ten arrivals.
    EXPECT_EQ(Plays("audio/PackBurst").size() * 5, arrivals.size());
    // A running count of sounding ticks and its peak: Play, Play, End, Play gives 1, 2, 1, 2 and a
    // peak of 2. It relies on End events naming their sound, since the count could otherwise never
    // fall.
    int now = 0, most = 0;
    for (const auto& e : audio->events()) {
        if (e.start.sound != "audio/PackArrive") continue;
        if (e.kind == Kind::Play) most = std::max(most, ++now);
        if (e.kind == Kind::End) --now;
    }
    // Equality, so the arrivals must really overlap as well as stay within the limit.
    EXPECT_EQ(most, 2);

    // The sale's chime is placed at its slot.
    for (const auto& e : Plays("audio/Purchase")) {
        ASSERT_TRUE(e.start.position);
        EXPECT_GT(e.start.gain, 0.0f);
    }
}

TEST_F(YardSoundsTest, TheBackgroundPausesTheMusicAndTheReturnResumesIt) {
    Frames(2);
    ASSERT_EQ(Plays("audio/Music").size(), 1u);
    // The voice ties the later events to this one playback of the music.
    const engine::VoiceId music = Plays("audio/Music")[0].voice;
    world->SetFocus(false);
    Frames(30);
    world->SetFocus(true);
    std::vector<Kind> kinds;
    for (const auto& e : audio->events())
        if (e.voice == music && e.kind != Kind::Mix) kinds.push_back(e.kind);
    // Comparing the whole list rules out an End or a second Pause during the thirty frames away.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume}));
}

TEST_F(YardSoundsTest, TheHomeToggleMutesTheMusicAndTheEffectsSeparately) {
    Frames(2);
    auto* toggle = world->FindFirstObjectOfType<Menus::SoundToggle>();
    ASSERT_NE(toggle, nullptr) << "the home overlay carries the sound toggle";
    ASSERT_TRUE(toggle->musicButton && toggle->soundButton && toggle->musicOff && toggle->soundOff);
    AudioManager* manager = AudioManager::Instance();
    EXPECT_FALSE(toggle->musicOff->activeSelf());

    toggle->musicButton->Press();
    EXPECT_TRUE(manager->Muted(AudioChannel::Music));
    EXPECT_FALSE(manager->Muted(AudioChannel::Effects));
    EXPECT_TRUE(toggle->musicOff->activeSelf());
    EXPECT_FALSE(toggle->soundOff->activeSelf());
    toggle->soundButton->Press();
    EXPECT_TRUE(manager->Muted(AudioChannel::Effects));
    // The one sound button covers both the effects and the interface channel.
    EXPECT_TRUE(manager->Muted(AudioChannel::Interface));
    EXPECT_TRUE(toggle->soundOff->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("audioMusicMuted"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("audioEffectsMuted"), 1);
    const auto taps = Plays("audio/ButtonTap");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_GT(taps[0].start.gain, 0.0f) << "the music switch's tap is heard";
    // The tap is still logged as played, at zero gain, so the mute is already in force when the
    // tap of its own button starts.
    EXPECT_FLOAT_EQ(taps[1].start.gain, 0.0f) << "switching the sound off is silent";
    toggle->soundButton->Press();
    EXPECT_FALSE(manager->Muted(AudioChannel::Effects));
    EXPECT_GT(Plays("audio/ButtonTap").back().start.gain, 0.0f);
}

}  // namespace
