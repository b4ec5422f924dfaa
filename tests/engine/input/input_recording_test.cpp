/*
 * Checks that an input recording survives being written as text and read back, and that text which
 * is not a whole recording is refused. Sample builds one recording with fixed values; the
 * round-trip test encodes it, parses the text, compares the parts and encodes the result again.
 * The refusal test damages the same encoded text by a cut or by Replace, and where the parser has
 * to get as far as the damaged part, WithChecksum makes the checksum fit again. The rule for save
 * file names is tested without a recording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/input/input_recording.h"

namespace engine {
namespace {

// Leaves repeat at its default, which counts as one frame: the total of 9 in Sample only adds up
// that way.
InputRecording::Frame Touching(float dt, std::vector<TouchEvent> touches) {
    InputRecording::Frame f;
    f.deltaTime = dt;
    f.touches = std::move(touches);
    return f;
}

InputRecording::Frame Idle(float dt, uint64_t repeat) {
    InputRecording::Frame f;
    f.deltaTime = dt;
    f.repeat = repeat;
    return f;
}

// Every kind of content, with values chosen to break a careless encoder: a string with spaces,
// '%', '~' and bytes past ASCII; an empty string; a NaN float; frame times that change and repeat;
// a digest inside an idle stretch.
InputRecording Sample() {
    // The refusal test searches the encoded text for pieces of these values, such as "clock
    // 1767225607123 -300" or "d0,270,351.5", so a value changed here needs the matching pattern
    // changed there.
    InputRecording r;
    r.runArguments = {"--seed", "7", "--scene", "a b%c~", ""};
    r.windowed = true;
    r.screen.width = 540;
    r.screen.height = 1170;
    r.screen.dpi = 326.5f;
    r.screen.hasSafeArea = true;
    r.screen.safeArea = Rect(0, 34, 540, 1092);
    r.clockStartMs = 1767225607123;
    r.utcOffsetMinutes = -300;
    r.prefs = {{"level", 4}, {"money key", 556.25f}, {"odd", std::nanf("")}, {"name", std::string("\xc3\xa9t\xc3\xa9\n%")},
               {"empty", std::string()}};
    r.files = {{"level.save", "{\"level\": 4}\n\t\x01\xff"}, {"bankSave.save", ""}};
    r.digestEvery = 3;
    r.frames.push_back(Touching(1.0f / 60, {{TouchEvent::Type::Down, 0, {270, 351.5f}}}));
    r.frames.push_back(Touching(1.0f / 60, {{TouchEvent::Type::Move, 0, {270.125f, 445.4882f}},
                                            {TouchEvent::Type::Down, 1, {10, 20}}}));
    InputRecording::Frame keyed = Idle(0.0213f, 1);
    keyed.keys = 5;
    keyed.focus = false;
    ScreenState turned = r.screen;
    turned.width = 1170;
    turned.height = 540;
    turned.hasSafeArea = false;
    keyed.screen = turned;
    r.frames.push_back(keyed);
    r.frames.push_back(Idle(0.0213f, 5));  // frames 4..8, with a digest after frame 6
    r.frames.push_back(Touching(0.0213f, {{TouchEvent::Type::Up, 0, {1, 2}}, {TouchEvent::Type::Cancel, 1, {}}}));
    // Has to equal the sum of the repeats: 1 + 1 + 1 + 5 + 1 = 9. The digest after frame 6 splits
    // the idle run 4..8 into 4..6 and 7..8, and the second part is the "w 2" line that a refusal
    // case edits.
    r.frameCount = 9;
    r.digests = {{3, "0123456789abcdef"}, {6, "fedcba9876543210"}};
    r.finalDigest = "00000000000000aa";
    return r;
}

// The frames one by one, repeats spread out: how the file is stored may group them differently.
std::vector<InputRecording::Frame> Spread(const std::vector<InputRecording::Frame>& frames) {
    std::vector<InputRecording::Frame> out;
    for (const InputRecording::Frame& f : frames) {
        // The first of the repeated frames keeps the content and the others are idle with the same
        // frame time. A run of 5 and its stored form of 3 and 2 both become the same five frames.
        InputRecording::Frame one = f;
        one.repeat = 1;
        out.push_back(one);
        for (uint64_t i = 1; i < f.repeat; ++i)
            out.push_back(Idle(f.deltaTime, 1));
    }
    return out;
}

// Compares positions exactly, without a tolerance: the text has to hold enough digits to give back
// the same float, as for 445.4882f.
bool SameTouches(const std::vector<TouchEvent>& a, const std::vector<TouchEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].fingerId != b[i].fingerId || a[i].position.x != b[i].position.x ||
            a[i].position.y != b[i].position.y)
            return false;
    return true;
}

TEST(InputRecording, ReadsBackEverythingItWrote) {
    const InputRecording in = Sample();
    const std::string text = EncodeInputRecording(in);
    const InputRecordingParse parsed = ParseInputRecording(text);
    ASSERT_EQ(parsed.error, "") << text;
    const InputRecording& out = parsed.recording;

    EXPECT_EQ(out.runArguments, in.runArguments);
    EXPECT_TRUE(out.windowed);
    EXPECT_EQ(out.screen.width, 540);
    EXPECT_EQ(out.screen.dpi, 326.5f);
    EXPECT_TRUE(out.screen.hasSafeArea);
    EXPECT_EQ(out.screen.safeArea.height, 1092.0f);
    EXPECT_EQ(out.clockStartMs, in.clockStartMs);
    EXPECT_EQ(out.utcOffsetMinutes, -300);
    ASSERT_EQ(out.prefs.size(), in.prefs.size());
    for (size_t i = 0; i < in.prefs.size(); ++i) {
        SCOPED_TRACE(in.prefs[i].key);
        EXPECT_EQ(out.prefs[i].key, in.prefs[i].key);
        // Must stop on a mismatch: std::get below throws when the value read back is not a float.
        ASSERT_EQ(out.prefs[i].value.index(), in.prefs[i].value.index());
        if (const float* f = std::get_if<float>(&in.prefs[i].value)) {
            const float back = std::get<float>(out.prefs[i].value);
            // NaN is not equal even to itself, so it is matched by kind instead of by value.
            EXPECT_TRUE(std::isnan(*f) ? std::isnan(back) : back == *f);
        } else {
            EXPECT_EQ(out.prefs[i].value, in.prefs[i].value);
        }
    }
    ASSERT_EQ(out.files.size(), 2u);
    EXPECT_EQ(out.files[0].name, "level.save");
    EXPECT_EQ(out.files[0].bytes, in.files[0].bytes);
    EXPECT_EQ(out.files[1].bytes, "");
    EXPECT_EQ(out.digestEvery, 3u);

    EXPECT_EQ(out.frameCount, 9u);
    const std::vector<InputRecording::Frame> want = Spread(in.frames), got = Spread(out.frames);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(got[i].deltaTime, want[i].deltaTime);
        EXPECT_EQ(got[i].keys, want[i].keys);
        EXPECT_TRUE(SameTouches(got[i].touches, want[i].touches));
        EXPECT_EQ(got[i].focus, want[i].focus);
        ASSERT_EQ(got[i].screen.has_value(), want[i].screen.has_value());
        if (want[i].screen) {
            EXPECT_EQ(got[i].screen->width, 1170);
            EXPECT_FALSE(got[i].screen->hasSafeArea);
        }
    }
    ASSERT_EQ(out.digests.size(), 2u);
    EXPECT_EQ(out.digests[1].frame, 6u);
    EXPECT_EQ(out.digests[1].digest, "fedcba9876543210");
    EXPECT_EQ(out.finalDigest, "00000000000000aa");
    // Written again, it is the same file.
    EXPECT_EQ(EncodeInputRecording(out), text);
}

// The FNV-1a 64-bit checksum of the end line, as docs/data-formats.md describes it.
std::string WithChecksum(std::string text) {
    const size_t end = text.rfind("\nend ");
    if (end == std::string::npos) return text;
    uint64_t hash = 14695981039346656037ull;
    // The bound is inclusive, so the newline before the end line is hashed but the end line itself
    // is not. A changed frame count there leaves the checksum as it was and has to be caught by
    // the count itself.
    for (size_t i = 0; i <= end; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 1099511628211ull;
    }
    // The checksum is the last field of the line: everything up to the space before it stays, and
    // 16 hex digits, padded with zeros, replace it.
    const size_t last = text.rfind(' ');
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return text.substr(0, last + 1) + hex + "\n";
}

// Changes the first match only. If the pattern is absent the text comes back intact, parses
// without an error, and the refusal case that used it fails, so an outdated pattern does not go
// unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(InputRecording, RefusesWhatIsNotAWholeRecordingOfThisVersion) {
    const std::string good = EncodeInputRecording(Sample());
    ASSERT_EQ(ParseInputRecording(good).error, "");
    // Tries the helper on an undamaged file first; otherwise a wrong checksum could hide the error
    // that a case is after.
    ASSERT_EQ(ParseInputRecording(WithChecksum(good)).error, "") << "the test's checksum is the file's";
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Cases wrapped in WithChecksum are damaged in content but carry a matching checksum, so they
    // reach the check they name. The changed byte keeps the old checksum, which is what that case
    // tests, and the magic word, version and truncation cases expect their own error instead of a
    // checksum error.
    const Case cases[] = {
        {"empty", "", "not a Storage Yard input recording"},
        {"another file", "PNG\x89\r\n\x1a\n", "not a Storage Yard input recording"},
        {"a longer magic word", Replace(good, "recording 1", "recordings 1"), "not a Storage Yard input recording"},
        {"a newer version", Replace(good, "recording 1", "recording 2"), "format version 2; this build reads version 1"},
        {"no version", Replace(good, "recording 1", "recording"), "line 1: the format version"},
        {"cut in the middle of a line", good.substr(0, good.size() / 2), "truncated"},
        {"cut before the end line", good.substr(0, good.rfind("end ")), "truncated: it stops after frame"},
        {"cut inside the end line", good.substr(0, good.size() - 1), "truncated"},
        {"one byte changed", Replace(good, "d0,270,351.5", "d0,270,351.6"), "checksum does not match"},
        {"more after the end", good + "f\n", "more after the end line"},
        {"a frame count that disagrees", WithChecksum(Replace(good, "\nend 9 ", "\nend 8 ")), "counts 8 frames"},
        {"a file outside the data folder", WithChecksum(Replace(good, "file level.save", "file ../level.save")),
         "is not a save file"},
        {"a file that is no save file", WithChecksum(Replace(good, "file level.save", "file prefs.sqlite")),
         "is not a save file"},
        {"a touch without a position", WithChecksum(Replace(good, "d0,270,351.5", "d0,270")), "touch \"d0,270\""},
        {"a touch at infinity", WithChecksum(Replace(good, "d0,270,351.5", "d0,270,inf")), "is damaged"},
        {"a negative frame time", WithChecksum(Replace(good, "f t0.0213", "f t-0.0213")), "frame time"},
        {"an unknown line", WithChecksum(Replace(good, "digest-every 3\n", "digest-every 3\nbogus 1\n")),
         "unknown line \"bogus\""},
        {"a digest for another frame", WithChecksum(Replace(good, "digest 3 ", "digest 4 ")),
         "the digest names frame 4 after frame 3"},
        {"a wait of no frames", WithChecksum(Replace(good, "\nw 2\n", "\nw 0\n")), "a wait line needs a frame count"},
        {"no clock", WithChecksum(Replace(good, "clock 1767225607123 -300\n", "")), "header is complete"},
        {"a bad escape", WithChecksum(Replace(good, "a%20b", "a%2")), "a run argument is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InputRecordingParse parsed = ParseInputRecording(c.bytes);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        EXPECT_TRUE(parsed.recording.frames.empty()) << "a refused file gives no half-read recording";
    }
}

TEST(InputRecording, SaveFileNamesStayInTheDataFolder) {
    for (const char* name : {"level.save", "bankSave.save", "a-b_c.1.save"})
        EXPECT_TRUE(IsRecordableFileName(name)) << name;
    // Refused are a leading dot, either kind of slash, a space, and an ending other than .save;
    // "level.save.tmp" shows that the ending counts, not a .save somewhere inside.
    for (const char* name : {".save", ".hidden.save", "../level.save", "dir/level.save", "level.sav", "level.save.tmp",
                             "le vel.save", "/abs.save", "level\\x.save"})
        EXPECT_FALSE(IsRecordableFileName(name)) << name;
}

}  // namespace
}  // namespace engine
