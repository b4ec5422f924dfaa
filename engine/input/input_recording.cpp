/*
 * Turns a recorded run of input into line-based text and back. The encoder writes a header, then a
 * line for each frame that brings input or a new frame time, folds the quiet frames between them
 * into wait counts, places digests among them and closes with a checksum of all the text before
 * the end line. It remembers the last frame time, the last screen and the running hash, so the
 * calls must go Header, then AddFrame and AddDigest in play order, then End. The parser reads the
 * same lines strictly, and its first error discards the whole recording.
 */
#include "engine/input/input_recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/float_text.h"
#include "engine/core/fnv1a.h"

namespace engine {
namespace {

// More frames than any run plays (about 580 years at 60 frames a second); keeps sums far from
// overflow whatever a file claims.
constexpr uint64_t kMaxFrames = uint64_t{1} << 40;

// Sixteen lowercase digits with leading zeros, the only form IsDigest accepts; the seventeenth
// char is the terminator.
std::string Hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A token holds any bytes: spaces, control bytes, bytes past ASCII, '%' and '~' become %XX, and
// the empty string is "~".
std::string Escape(std::string_view bytes) {
    if (bytes.empty()) return "~";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // The bytes are taken as unsigned so that those past ASCII compare as 0x7f or more and give
    // valid indexes into kDigits. The text "a b%" becomes "a%20b%25". Without this a space or
    // newline in a value would split its field or line.
    for (const unsigned char c : bytes) {
        if (c <= ' ' || c >= 0x7f || c == '%' || c == '~') {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reverse of Escape, also taking lowercase hex digits. A '~' is valid only as the whole token,
// since Escape writes one inside a text as %7E. When this returns false, out may hold the part
// decoded so far.
bool Unescape(std::string_view token, std::string& out) {
    out.clear();
    if (token == "~") return true;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            if (token[i] == '~') return false;
            out += token[i];
            continue;
        }
        // Both digits must be there: for "%4" the index is 0 and 0 + 2 reaches the size 2, so the
        // token is refused.
        if (i + 2 >= token.size()) return false;
        const int high = HexDigit(token[i + 1]), low = HexDigit(token[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string FloatText(float value) {
    return ShortestFloatText(value);
}

bool ReadFloat(std::string_view text, float& out) {
    if (text.empty() || text.size() > 64) return false;
    // strtof needs a terminated string, which a view into the file does not give.
    const std::string copy(text);
    // Decimal only: no "inf", "nan" or hex floats, which no encoder writes.
    if (copy.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // strtof stops at the first character it cannot use, so "1-2" passes the character check above
    // but fails here because end is not at the end of the text. A value too large for a float,
    // such as 1e99, comes back infinite and is refused as well.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// The whole text must be the number. from_chars skips no spaces, takes no leading '+', takes '-'
// for signed types only and reports a value that does not fit the type, so all of these come back
// false.
template <class Int>
bool ReadInt(std::string_view text, Int& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Gives one part more than there are separators, so the result is never empty and its first part
// can be read unchecked. Two separators in a row give an empty part, which callers have to refuse
// or accept themselves.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The order is width, height, dpi, safe area flag, then the safe area's x, y, width and height;
// ReadScreen reads by position, so both have to change together. The header joins the fields with
// spaces, a frame with commas, because spaces already separate the items of a frame.
std::string ScreenFields(const ScreenState& s, char separator) {
    std::string out = std::to_string(s.width);
    for (const std::string& field :
         {std::to_string(s.height), FloatText(s.dpi), std::string(s.hasSafeArea ? "1" : "0"), FloatText(s.safeArea.x),
          FloatText(s.safeArea.y), FloatText(s.safeArea.width), FloatText(s.safeArea.height)})
        out += separator + field;
    return out;
}

// s may be partly filled when this returns false. Width and height must be positive, while a dpi
// of 0 is accepted.
bool ReadScreen(const std::vector<std::string_view>& f, ScreenState& s) {
    int hasSafeArea = 0;
    if (f.size() != 8 || !ReadInt(f[0], s.width) || !ReadInt(f[1], s.height) || !ReadFloat(f[2], s.dpi) ||
        !ReadInt(f[3], hasSafeArea) || hasSafeArea < 0 || hasSafeArea > 1 || !ReadFloat(f[4], s.safeArea.x) ||
        !ReadFloat(f[5], s.safeArea.y) || !ReadFloat(f[6], s.safeArea.width) || !ReadFloat(f[7], s.safeArea.height))
        return false;
    s.hasSafeArea = hasSafeArea == 1;
    return s.width > 0 && s.height > 0 && s.dpi >= 0.0f;
}

// Compares exactly, without tolerance: any difference at all makes AddFrame write the screen
// again.
bool SameScreen(const ScreenState& a, const ScreenState& b) {
    return a.width == b.width && a.height == b.height && a.dpi == b.dpi && a.hasSafeArea == b.hasSafeArea &&
           a.safeArea.x == b.safeArea.x && a.safeArea.y == b.safeArea.y && a.safeArea.width == b.safeArea.width &&
           a.safeArea.height == b.safeArea.height;
}

bool IsDigest(std::string_view text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

char EventLetter(TouchEvent::Type type) {
    switch (type) {
        case TouchEvent::Type::Down: return 'd';
        case TouchEvent::Type::Move: return 'm';
        case TouchEvent::Type::Up: return 'u';
        case TouchEvent::Type::Cancel: return 'c';
    }
    // Reached only by a value outside the enum; the parser refuses this letter as an unknown frame
    // item.
    return '?';
}

// Says nothing about the frame time or the repeat count, which AddFrame looks at separately.
bool Empty(const InputRecording::Frame& f) {
    return f.keys == 0 && f.touches.empty() && !f.focus && !f.screen;
}

}  // namespace

// Takes a plain file name: letters, digits, '-', '_' and '.', at most 128 characters, with at
// least one character before ".save" and no leading dot. No path separator is among them, so
// "a.save" passes while "a/b.save" and ".save" do not.
bool IsRecordableFileName(std::string_view name) {
    constexpr std::string_view kSuffix = ".save";
    if (name.size() <= kSuffix.size() || name.size() > 128 || name.front() == '.' ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return true;
}

// Everything before the end line has to pass through here exactly once and in the order it is
// written, since the hash continues from the previous piece. The parser hashes the same bytes in
// one go and must arrive at the same value.
std::string InputRecordingEncoder::Take(std::string text) {
    checksum_ = Fnv1a(text, checksum_);
    return text;
}

std::string InputRecordingEncoder::Header(const InputRecording& r) {
    std::string out = std::string(InputRecording::kMagic) + " " + std::to_string(InputRecording::kVersion) + "\n";
    out += "run";
    // Without arguments the line is just "run", which the parser reads as an empty list. An empty
    // argument is written as "~" and so still counts as one.
    for (const std::string& a : r.runArguments)
        out += " " + Escape(a);
    out += std::string("\nwindow ") + (r.windowed ? "1" : "0") + "\n";
    out += "screen " + ScreenFields(r.screen, ' ') + "\n";
    out += "clock " + std::to_string(r.clockStartMs) + " " + std::to_string(r.utcOffsetMinutes) + "\n";
    for (const InputRecording::Pref& p : r.prefs) {
        // The letter after "pref" keeps the stored type, so an int 1 and a float 1 do not come
        // back as the same kind of value.
        if (const int* i = std::get_if<int>(&p.value))
            out += "pref i " + Escape(p.key) + " " + std::to_string(*i) + "\n";
        else if (const float* f = std::get_if<float>(&p.value))
            // The store keeps NaN and the infinities too; their bits are written as they are.
            out += "pref f " + Escape(p.key) + " " +
                   (std::isfinite(*f) ? FloatText(*f) : std::string(std::isnan(*f) ? "nan" : *f > 0 ? "inf" : "-inf")) +
                   "\n";
        else
            out += "pref s " + Escape(p.key) + " " + Escape(std::get<std::string>(p.value)) + "\n";
    }
    for (const InputRecording::File& f : r.files)
        out += "file " + Escape(f.name) + " " + Escape(f.bytes) + "\n";
    out += "digest-every " + std::to_string(r.digestEvery) + "\n";
    // Remembered so that a first frame reporting this same screen does not write it again.
    lastScreen_ = r.screen;
    return Take(std::move(out));
}

// Returns the pending quiet frames as a "w" line, or nothing when there are none. The text is not
// hashed yet; the callers pass it through Take.
std::string InputRecordingEncoder::FlushWait() {
    if (!waiting_) return {};
    std::string out = "w " + std::to_string(waiting_) + "\n";
    waiting_ = 0;
    return out;
}

// Returns the text to append, which is empty while frames are only being counted. Input belongs to
// the first frame of a repeat. A frame with a key and repeat 5, followed by an empty one with the
// same time and repeat 3, gives one "f" line and leaves waiting_ at 4 + 3 = 7, later written as "w
// 7", with frames_ at 8.
std::string InputRecordingEncoder::AddFrame(const InputRecording::Frame& frame) {
    std::string out;
    uint64_t repeat = frame.repeat;
    if (repeat == 0) return {};
    // Before the first frame there is no last time, so that frame always writes its own; the
    // parser depends on it.
    const bool sameTime = lastDeltaTime_ && *lastDeltaTime_ == frame.deltaTime;
    const bool changedScreen = frame.screen && !(lastScreen_ && SameScreen(*lastScreen_, *frame.screen));
    // A quiet frame with a new time cannot join the wait, because a "w" line carries no time and
    // takes that of the frame before it.
    if (sameTime && Empty(frame)) {
        waiting_ += repeat;
        frames_ += repeat;
        return {};
    }
    // The quiet frames came earlier, so their line has to stand before this one.
    out += FlushWait();
    out += "f";
    if (!sameTime) out += " t" + FloatText(frame.deltaTime);
    if (frame.keys) out += " k" + std::to_string(frame.keys);
    if (frame.focus) out += std::string(" F") + (*frame.focus ? "1" : "0");
    // An unchanged screen is left out, but the frame still gets its "f" line, as Empty looks only
    // at whether a screen was given.
    if (changedScreen) out += " s" + ScreenFields(*frame.screen, ',');
    for (const TouchEvent& e : frame.touches) {
        out += ' ';
        out += EventLetter(e.type);
        out += std::to_string(e.fingerId);
        if (e.type != TouchEvent::Type::Cancel) out += "," + FloatText(e.position.x) + "," + FloatText(e.position.y);
    }
    out += "\n";
    if (frame.screen) lastScreen_ = frame.screen;
    lastDeltaTime_ = frame.deltaTime;
    frames_ += 1;
    // The rest of a repeated frame has no input.
    waiting_ = repeat - 1;
    frames_ += waiting_;
    return Take(std::move(out));
}

// Pending waits are written first, because the parser wants the digest's frame number to equal the
// frames read up to that line.
std::string InputRecordingEncoder::AddDigest(const std::string& digest) {
    std::string out = FlushWait();
    out += "digest " + std::to_string(frames_) + " " + digest + "\n";
    return Take(std::move(out));
}

std::string InputRecordingEncoder::End(const std::string& finalDigest) {
    // The last waits are hashed before checksum_ is printed; the end line itself stays out of the
    // hash.
    std::string out = Take(FlushWait());
    out += "end " + std::to_string(frames_) + " " + finalDigest + " " + Hex64(checksum_) + "\n";
    return out;
}

// Expects the digests in ascending frame order, since they are consumed with a single index that
// only moves forward.
std::string EncodeInputRecording(const InputRecording& recording) {
    InputRecordingEncoder encoder;
    std::string out = encoder.Header(recording);
    size_t nextDigest = 0;
    auto digestsUpTo = [&](uint64_t frame) {
        while (nextDigest < recording.digests.size() && recording.digests[nextDigest].frame <= frame)
            out += encoder.AddDigest(recording.digests[nextDigest++].digest);
    };
    // For a frame with repeat 10 at the start and a digest at frame 4, take is 4, the digest
    // follows, and the remaining 6 frames go out as a second piece. A digest that falls exactly on
    // the end of the stretch needs no split.
    for (const InputRecording::Frame& frame : recording.frames) {
        // A digest inside a repeated stretch splits it.
        InputRecording::Frame piece = frame;
        uint64_t left = frame.repeat;
        while (left > 0) {
            const uint64_t at = encoder.frames();
            uint64_t take = left;
            if (nextDigest < recording.digests.size() && recording.digests[nextDigest].frame > at &&
                recording.digests[nextDigest].frame < at + left)
                take = recording.digests[nextDigest].frame - at;
            piece.repeat = take;
            out += encoder.AddFrame(piece);
            // The input went out with the first piece; the later ones carry only the frame time,
            // or the same touches and keys would be played again.
            piece = InputRecording::Frame{frame.deltaTime};
            left -= take;
            digestsUpTo(encoder.frames());
        }
    }
    digestsUpTo(encoder.frames());
    out += encoder.End(recording.finalDigest);
    return out;
}

namespace {

// Holds only a view of the bytes, which must stay alive while Run works. The result copies what it
// keeps into its own strings, so it does not depend on them afterwards.
class Parser {
public:
    explicit Parser(std::string_view bytes) : bytes_(bytes) {}

    InputRecordingParse Run() {
        InputRecordingParse result;
        result.error = Parse(result.recording);
        // On an error the caller gets an empty recording rather than the part read before it.
        if (!result.error.empty()) result.recording = InputRecording{};
        return result;
    }

private:
    std::string Parse(InputRecording& r) {
        std::string_view line;
        if (!NextLine(line) || line.substr(0, InputRecording::kMagic.size()) != InputRecording::kMagic ||
            (line.size() > InputRecording::kMagic.size() && line[InputRecording::kMagic.size()] != ' '))
            return "not a Storage Yard input recording (it does not begin with \"" +
                   std::string(InputRecording::kMagic) + "\")";
        int version = 0;
        // The min keeps substr in range when the line is the magic alone; the version text is then
        // empty and is reported as not a number.
        const std::string_view versionText = line.substr(std::min(line.size(), InputRecording::kMagic.size() + 1));
        if (!ReadInt(versionText, version)) return At("the format version \"" + std::string(versionText) + "\" is not a number");
        if (version != InputRecording::kVersion)
            return "the recording is in format version " + std::to_string(version) + "; this build reads version " +
                   std::to_string(InputRecording::kVersion);

        // The header lines may come in any order, but run, window, screen, clock and digest-every
        // must each appear exactly once before the first frame. Lines for prefs and files are
        // optional and may repeat with different names.
        bool haveRun = false, haveWindow = false, haveScreen = false, haveClock = false, haveDigestEvery = false, inFrames = false;
        std::optional<float> deltaTime;
        while (true) {
            // Taken before NextLine moves on, as the checksum covers the bytes up to the start of
            // the end line.
            const size_t lineStart = at_;
            if (!NextLine(line)) {
                // NextLine leaves at_ where it was when no newline follows, so bytes left over
                // mean a line cut short, and none left mean the file stops between two lines.
                if (at_ < bytes_.size())
                    return "the recording is truncated: its last line stops without its end (after frame " +
                           std::to_string(r.frameCount) + ")";
                return "the recording is truncated: it stops after frame " + std::to_string(r.frameCount) +
                       " without its end line";
            }
            const std::vector<std::string_view> f = Split(line, ' ');
            const std::string_view kind = f[0];
            if (kind == "end") {
                uint64_t frames = 0, checksum = 0;
                if (f.size() != 4 || !ReadInt(f[1], frames) || !IsDigest(f[2]) || !IsDigest(f[3]))
                    return At("the end line is damaged");
                // Cannot fail, as IsDigest has already found exactly sixteen hex digits.
                std::from_chars(f[3].data(), f[3].data() + f[3].size(), checksum, 16);
                if (checksum != Fnv1a(bytes_.substr(0, lineStart)))
                    return At("the checksum does not match: the recording was changed or damaged");
                if (!haveRun || !haveWindow || !haveScreen || !haveClock || !haveDigestEvery)
                    return At("the recording ends before its header is complete");
                if (frames != r.frameCount)
                    return At("the end line counts " + std::to_string(frames) + " frames where the recording holds " +
                              std::to_string(r.frameCount));
                // at_ already stands behind the end line's newline, so even one more byte is
                // refused.
                if (at_ != bytes_.size()) return At("there is more after the end line");
                r.finalDigest = std::string(f[2]);
                return {};
            }
            if (kind == "f" || kind == "w") {
                if (!haveRun || !haveWindow || !haveScreen || !haveClock || !haveDigestEvery)
                    return At("a frame comes before the header is complete (run, window, screen, clock and digest-every)");
                inFrames = true;
                InputRecording::Frame frame;
                if (kind == "w") {
                    uint64_t count = 0;
                    if (f.size() != 2 || !ReadInt(f[1], count) || count == 0) return At("a wait line needs a frame count");
                    // A wait repeats the time of the frame before it, so one must have been read.
                    if (!deltaTime) return At("a wait comes before any frame time");
                    frame.deltaTime = *deltaTime;
                    frame.repeat = count;
                } else {
                    if (std::string error = ReadFrame(f, frame, deltaTime); !error.empty()) return At(error);
                }
                // Written as a subtraction because adding a huge count from the file could wrap
                // around; frameCount never exceeds kMaxFrames, so the difference cannot go below
                // zero.
                if (frame.repeat > kMaxFrames - r.frameCount) return At("more frames than any run plays");
                r.frameCount += frame.repeat;
                r.frames.push_back(std::move(frame));
                continue;
            }
            if (kind == "digest") {
                uint64_t frame = 0;
                if (f.size() != 3 || !ReadInt(f[1], frame) || !IsDigest(f[2])) return At("the digest line is damaged");
                if (!inFrames && !haveDigestEvery) return At("a digest comes before the header is complete");
                // A digest holds for the state after exactly the frames read so far. With an "f"
                // line and "w 3" before it, it must name frame 4.
                if (frame != r.frameCount)
                    return At("the digest names frame " + std::string(f[1]) + " after frame " +
                              std::to_string(r.frameCount));
                // The count never goes down, so comparing with the last digest is enough to find a
                // repeated one.
                if (!r.digests.empty() && r.digests.back().frame >= frame) return At("two digests for one frame");
                r.digests.push_back({frame, std::string(f[2])});
                continue;
            }
            // The lines allowed among frames are handled above, so whatever gets here is a header
            // line out of place or an unknown one.
            if (inFrames) return At("\"" + Printable(kind) + "\" inside the frames");
            if (kind == "run") {
                if (haveRun) return At("a second run line");
                haveRun = true;
                for (size_t i = 1; i < f.size(); ++i) {
                    std::string argument;
                    if (!Unescape(f[i], argument)) return At("a run argument is damaged");
                    r.runArguments.push_back(std::move(argument));
                }
            } else if (kind == "window") {
                if (haveWindow) return At("a second window line");
                haveWindow = true;
                if (f.size() != 2 || (f[1] != "0" && f[1] != "1")) return At("the window line is damaged");
                r.windowed = f[1] == "1";
            } else if (kind == "screen") {
                if (haveScreen) return At("a second screen line");
                haveScreen = true;
                if (!ReadScreen({f.begin() + 1, f.end()}, r.screen)) return At("the screen line is damaged");
            } else if (kind == "clock") {
                if (haveClock) return At("a second clock line");
                haveClock = true;
                if (f.size() != 3 || !ReadInt(f[1], r.clockStartMs) || !ReadInt(f[2], r.utcOffsetMinutes) ||
                    r.clockStartMs < 0 || std::abs(r.utcOffsetMinutes) > 24 * 60)
                    return At("the clock line is damaged");
            } else if (kind == "pref") {
                if (std::string error = ReadPref(f, r); !error.empty()) return At(error);
            } else if (kind == "file") {
                InputRecording::File file;
                if (f.size() != 3 || !Unescape(f[1], file.name) || !Unescape(f[2], file.bytes))
                    return At("the file line is damaged");
                // The name is checked after unescaping, so an escaped '/' is refused like a plain
                // one.
                if (!IsRecordableFileName(file.name))
                    return At("the file name \"" + Printable(file.name) + "\" is not a save file of the data folder");
                for (const InputRecording::File& other : r.files)
                    if (other.name == file.name) return At("the file \"" + file.name + "\" twice");
                r.files.push_back(std::move(file));
            } else if (kind == "digest-every") {
                if (haveDigestEvery) return At("a second digest-every line");
                haveDigestEvery = true;
                if (f.size() != 2 || !ReadInt(f[1], r.digestEvery)) return At("the digest-every line is damaged");
            } else {
                return At("unknown line \"" + Printable(kind) + "\"");
            }
        }
    }

    // Returns an empty string on success; otherwise the message, to which the caller adds the line
    // number. Time, keys, focus and screen may each appear once and in any order, while touches
    // keep their order in the line. deltaTime is the last time read and carries over to the
    // following lines.
    std::string ReadFrame(const std::vector<std::string_view>& f, InputRecording::Frame& frame,
                          std::optional<float>& deltaTime) {
        bool haveTime = false, haveKeys = false;
        for (size_t i = 1; i < f.size(); ++i) {
            const std::string_view item = f[i];
            // Two spaces in a row give an empty item, which has no first letter to read.
            if (item.empty()) return "an empty item in a frame";
            const char letter = item[0];
            const std::string_view rest = item.substr(1);
            if (letter == 't') {
                if (haveTime || !ReadFloat(rest, frame.deltaTime) || frame.deltaTime < 0.0f)
                    return "the frame time \"" + Printable(item) + "\" is damaged";
                haveTime = true;
                deltaTime = frame.deltaTime;
            } else if (letter == 'k') {
                if (haveKeys || !ReadInt(rest, frame.keys)) return "the keys \"" + Printable(item) + "\" are damaged";
                haveKeys = true;
            } else if (letter == 'F') {
                if (frame.focus || (rest != "0" && rest != "1")) return "the focus item is damaged";
                frame.focus = rest == "1";
            } else if (letter == 's') {
                ScreenState screen;
                if (frame.screen || !ReadScreen(Split(rest, ','), screen)) return "the screen item is damaged";
                frame.screen = screen;
            } else if (letter == 'd' || letter == 'm' || letter == 'u' || letter == 'c') {
                TouchEvent e;
                e.type = letter == 'd'   ? TouchEvent::Type::Down
                         : letter == 'm' ? TouchEvent::Type::Move
                         : letter == 'u' ? TouchEvent::Type::Up
                                         : TouchEvent::Type::Cancel;
                const std::vector<std::string_view> p = Split(rest, ',');
                // A cancel carries only the finger id, as the encoder leaves out its position; the
                // other events need the id, x and y.
                const bool ok = letter == 'c' ? p.size() == 1 && ReadInt(p[0], e.fingerId)
                                              : p.size() == 3 && ReadInt(p[0], e.fingerId) &&
                                                    ReadFloat(p[1], e.position.x) && ReadFloat(p[2], e.position.y);
                if (!ok || e.fingerId < 0) return "the touch \"" + Printable(item) + "\" is damaged";
                frame.touches.push_back(e);
            } else {
                return "unknown frame item \"" + Printable(item) + "\"";
            }
        }
        // A missing time means the same as in the frame before, since the encoder writes it only
        // when it changes.
        if (!haveTime) {
            if (!deltaTime) return "the first frame has no frame time";
            frame.deltaTime = *deltaTime;
        }
        return {};
    }

    // An empty key or string value is written as "~", so the line always has four fields: the
    // word, the type letter, the key and the value.
    std::string ReadPref(const std::vector<std::string_view>& f, InputRecording& r) {
        InputRecording::Pref pref;
        if (f.size() != 4 || !Unescape(f[2], pref.key)) return "the pref line is damaged";
        if (f[1] == "i") {
            int value = 0;
            if (!ReadInt(f[3], value)) return "the pref \"" + Printable(pref.key) + "\" has a damaged int";
            pref.value = value;
        } else if (f[1] == "f") {
            float value = 0;
            // These three words are matched first because ReadFloat accepts finite decimal numbers
            // only.
            if (f[3] == "nan") value = std::nanf("");
            else if (f[3] == "inf") value = INFINITY;
            else if (f[3] == "-inf") value = -INFINITY;
            else if (!ReadFloat(f[3], value)) return "the pref \"" + Printable(pref.key) + "\" has a damaged float";
            pref.value = value;
        } else if (f[1] == "s") {
            std::string value;
            if (!Unescape(f[3], value)) return "the pref \"" + Printable(pref.key) + "\" has a damaged string";
            pref.value = std::move(value);
        } else {
            return "the pref \"" + Printable(pref.key) + "\" has an unknown type";
        }
        // A key may appear once whatever its type, so an int and a string under the same key are
        // refused too.
        for (const InputRecording::Pref& other : r.prefs)
            if (other.key == pref.key) return "the pref \"" + Printable(pref.key) + "\" twice";
        r.prefs.push_back(std::move(pref));
        return {};
    }

    // The next line without its '\n'; false at the end or when the last line has no '\n'.
    bool NextLine(std::string_view& line) {
        if (at_ >= bytes_.size()) return false;
        const size_t end = bytes_.find('\n', at_);
        if (end == std::string_view::npos) return false;
        line = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        ++lineNumber_;
        return true;
    }

    // lineNumber_ has already been raised for the line being looked at, so the first line is
    // reported as 1.
    std::string At(const std::string& what) const { return "line " + std::to_string(lineNumber_) + ": " + what; }

    // Text from the file, made safe to print in a message.
    static std::string Printable(std::string_view text) {
        std::string out;
        for (const unsigned char c : text.substr(0, 40))
            out += c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?';
        // Longer text is cut at 40 characters, so a damaged file cannot flood the message.
        if (text.size() > 40) out += "...";
        return out;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    int lineNumber_ = 0;
};

}  // namespace

// An empty error in the result means success.
InputRecordingParse ParseInputRecording(std::string_view bytes) {
    return Parser(bytes).Run();
}

}  // namespace engine
