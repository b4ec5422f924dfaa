#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input_recording.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

struct Recorded {
    json summary;
    engine::InputRecording recording;
};

// Records a headless run into `file`; `args` say what to play and where.
Recorded Record(const sy_test::TempDir& dir, const std::string& file, const std::string& args) {
    Recorded r;
    const sy_test::ProgramResult run = sy_test::RunStorageYard("--headless " + args + " --record '" + dir.File(file) + "'");
    EXPECT_EQ(run.code, 0) << run.out;
    r.summary = sy_test::SummaryLine(run.out);
    const engine::InputRecordingParse parsed = engine::ParseInputRecording(dir.Read(file));
    EXPECT_EQ(parsed.error, "");
    r.recording = parsed.recording;
    return r;
}

// Plays a recording back and checks that it ends where the recorded run ended.
void ExpectSameEnd(const Recorded& recorded, const sy_test::ProgramResult& replay) {
    ASSERT_EQ(replay.code, 0) << replay.out;
    const json summary = sy_test::SummaryLine(replay.out);
    ASSERT_TRUE(summary.is_object()) << replay.out;
    EXPECT_EQ(summary["stateDigest"], recorded.summary["stateDigest"]);
    EXPECT_EQ(summary["replay"]["recordedDigest"], recorded.summary["stateDigest"]);
    EXPECT_EQ(summary["replay"]["frames"], recorded.summary["frames"]);
    EXPECT_FALSE(summary["replay"].contains("partsAtFrame")) << replay.out;
    EXPECT_EQ(summary["level"], recorded.summary["level"]);
    EXPECT_EQ(summary["money"], recorded.summary["money"]);
}

// A bot's run from a fresh install, and one from a folder with progress in it (the recording
// carries the preferences and the level in progress), replay headless in a folder of their own.
TEST(Replay, ARecordedRunReplaysToTheSameDigest) {
    sy_test::TempDir dir;
    const Recorded fresh = Record(dir, "fresh.rec", "--autoplay --levels 2 --seed 7 --data-dir '" + dir.File("a") + "'");
    EXPECT_EQ(fresh.summary["levelsCompleted"], 2);
    EXPECT_EQ(fresh.recording.finalDigest, fresh.summary["stateDigest"]);
    EXPECT_EQ(fresh.recording.frameCount, fresh.summary["frames"]);
    EXPECT_GE(fresh.recording.digests.size(), fresh.recording.frameCount / 60 - 1);
    ExpectSameEnd(fresh, sy_test::RunStorageYard("--headless --replay '" + dir.File("fresh.rec") + "'"));

    // The folder the first run left: money, the level and its save; a seed of its own.
    const Recorded later = Record(dir, "later.rec", "--autoplay --frames 900 --seed 11 --data-dir '" + dir.File("a") + "'");
    bool hasLevel = false;
    for (const auto& pref : later.recording.prefs)
        if (const int* level = std::get_if<int>(&pref.value); level && pref.key == "level") hasLevel = *level == 3;
    EXPECT_TRUE(hasLevel) << "the recording starts from level 3";
    ASSERT_FALSE(later.recording.files.empty());
    EXPECT_EQ(later.recording.files[0].name, "level.save");
    ExpectSameEnd(later, sy_test::RunStorageYard("--headless --replay '" + dir.File("later.rec") + "' --data-dir '" +
                                                 dir.File("empty") + "'"));
}

// A run closed by hand has no frame limit: its replay plays every recorded frame, past the 600 a
// headless run stops at by default.
TEST(Replay, EveryRecordedFrameIsPlayedWithoutAFrameLimit) {
    sy_test::TempDir dir;
    Recorded recorded = Record(dir, "run.rec", "--frames 700 --seed 3 --data-dir '" + dir.File("a") + "'");
    std::vector<std::string>& args = recorded.recording.runArguments;
    const auto frames = std::find(args.begin(), args.end(), "--frames");
    ASSERT_NE(frames, args.end());
    args.erase(frames, frames + 2);
    const std::string file = dir.Write("unlimited.rec", engine::EncodeInputRecording(recorded.recording));
    ExpectSameEnd(recorded, sy_test::RunStorageYard("--headless --replay '" + file + "'"));
}

// The same recording, played in a window (with its own frame pacing and event pump) and headless.
TEST(Replay, AHeadlessRecordingReplaysInAWindow) {
    sy_test::TempDir dir;
    const Recorded recorded = Record(dir, "short.rec", "--autoplay --frames 150 --seed 3 --data-dir '" + dir.File("a") + "'");
    ExpectSameEnd(recorded, sy_test::RunStorageYardWindowed("--replay '" + dir.File("short.rec") + "'"));
}

// One touch moved: the first digest after it differs, every one before it agrees, and the replay
// fails naming that frame.
TEST(Replay, AChangedTouchNamesTheFrameWhereTheRunsPart) {
    sy_test::TempDir dir;
    Recorded recorded = Record(dir, "run.rec", "--autoplay --frames 600 --seed 7 --data-dir '" + dir.File("a") + "'");
    engine::InputRecording& r = recorded.recording;
    uint64_t frame = 0, changedAt = 0;
    for (engine::InputRecording::Frame& f : r.frames) {
        frame += 1;
        if (frame > 250 && !changedAt && !f.touches.empty() && f.touches[0].type == engine::TouchEvent::Type::Move) {
            f.touches[0].position.x += 200.0f;  // a thumb pushed hard to one side for a frame
            changedAt = frame;
        }
        frame += f.repeat - 1;
    }
    ASSERT_NE(changedAt, 0u) << "the bot walked after frame 250";
    uint64_t firstAfter = 0;
    for (const auto& d : r.digests)
        if (!firstAfter && d.frame >= changedAt) firstAfter = d.frame;
    ASSERT_NE(firstAfter, 0u);
    const std::string file = dir.Write("changed.rec", engine::EncodeInputRecording(r));

    const sy_test::ProgramResult replay = sy_test::RunStorageYard("--headless --replay '" + file + "'");
    EXPECT_EQ(replay.code, 1) << replay.out;
    EXPECT_NE(replay.out.find("the replay parts from the recording at frame " + std::to_string(firstAfter) + ":"),
              std::string::npos)
        << "changed at frame " << changedAt << "\n"
        << replay.out;
    EXPECT_NE(replay.out.find("they last agreed at frame " + std::to_string(firstAfter - r.digestEvery) + ")"),
              std::string::npos)
        << replay.out;
    const json summary = sy_test::SummaryLine(replay.out);
    EXPECT_EQ(summary["replay"]["partsAtFrame"], firstAfter);
    EXPECT_NE(summary["stateDigest"], recorded.summary["stateDigest"]);
}

TEST(Replay, RefusesFilesItCannotPlayAndSettingsOfItsOwn) {
    sy_test::TempDir dir;
    Record(dir, "good.rec", "--frames 30 --seed 5 --data-dir '" + dir.File("a") + "'");
    const std::string good = dir.Read("good.rec");
    engine::InputRecording writesAFile = engine::ParseInputRecording(good).recording;
    writesAFile.runArguments.insert(writesAFile.runArguments.end(), {"--screenshot", dir.File("x.png")});
    dir.Write("busy/prefs.sqlite", "something");

    struct Case {
        const char* what;
        std::string file;     // written to the test folder as "case.rec" unless it names a file itself
        std::string more;     // more arguments
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 3), "", 1, "the recording is truncated"},
        {"foreign", "{\"frames\": 30}\n", "", 1, "not a Storage Yard input recording"},
        {"another version", "storage-yard-recording 7" + good.substr(good.find('\n')), "", 1,
         "format version 7; this build reads version 1"},
        {"a setting no recording holds", engine::EncodeInputRecording(writesAFile), "", 1,
         "hold \"--screenshot\", which no recording holds"},
        {"a data folder with something in it", good, " --data-dir '" + dir.File("busy") + "'", 1,
         "a replay plays in an empty data folder"},
        {"a setting of the caller's", good, " --seed 3", 2, "--seed cannot be given with it"},
        {"recording and replaying at once", good, " --record '" + dir.File("again.rec") + "'", 2,
         "cannot be given with it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Write("case.rec", c.file);
        const sy_test::ProgramResult r = sy_test::RunStorageYard("--headless --replay '" + file + "'" + c.more);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\"stateDigest\""), std::string::npos) << "nothing was played";
    }
    EXPECT_EQ(dir.Read("busy/prefs.sqlite"), "something");

    const sy_test::ProgramResult missing =
        sy_test::RunStorageYard("--headless --replay '" + dir.File("none.rec") + "'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("cannot read the recording " + dir.File("none.rec")), std::string::npos) << missing.out;
}

// A recording that cannot be written fails the run, naming the file: at once when it cannot be
// made, at the end when the disk takes no more.
TEST(Replay, ARecordingThatCannotBeWrittenFailsTheRun) {
    sy_test::TempDir dir;
    const sy_test::ProgramResult noFolder = sy_test::RunStorageYard(
        "--headless --frames 30 --seed 5 --data-dir '" + dir.File("a") + "' --record '" + dir.File("no/such.rec") + "'");
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_NE(noFolder.out.find("cannot write the recording " + dir.File("no/such.rec")), std::string::npos)
        << noFolder.out;

    const sy_test::ProgramResult full = sy_test::RunStorageYard("--headless --frames 130 --seed 5 --data-dir '" +
                                                                dir.File("b") + "' --record /dev/full");
    EXPECT_EQ(full.code, 1) << full.out;
    EXPECT_NE(full.out.find("/dev/full"), std::string::npos) << full.out;
}

}  // namespace
