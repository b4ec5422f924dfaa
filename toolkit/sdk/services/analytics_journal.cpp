#include "toolkit/sdk/services/analytics_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/data/json_text.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/write_faults.h"

namespace Drovane::Services {
namespace {

// Reads errno as it stands now, so call it before another system call can overwrite the value.
std::string ErrnoText() {
    return std::strerror(errno);
}

// A new file's name must reach the disk too, or a power loss can take the whole file.
void SyncParentFolder(const std::string& file) {
    // A bare file name such as "analytics.jsonl" has an empty parent path, which open would
    // reject; "." names the current folder instead.
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened does not stop the journal from being used.
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// Text already at or over the width is returned whole, so a long name pushes the later columns
// right but is never cut.
std::string Pad(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Whole numbers without the ".0" JSON gives doubles.
std::string NumberText(const JournalRecord& value) {
    // Only floating-point values are rewritten: 3.0 becomes "3", while 2.5 falls through to dump.
    // Below 1e15 a double holds whole numbers exactly and the cast to long long cannot overflow.
    // The isfinite test has to come first in the condition to keep infinities and NaN away from
    // the cast.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
    }
    return value.dump(-1, ' ', false, JournalRecord::error_handler_t::replace);
}

// Strings come out bare, without the quotes and escapes that dump would add.
std::string Text(const JournalRecord& value) {
    return value.is_string() ? value.get<std::string>() : NumberText(value);
}

// Moves the members it knows for each kind out of a copy and prints them in a readable order;
// whatever remains is added as JSON at the end. A new kind or an extra member therefore still
// shows up without a change here. A progression with status "start", levels ["3","2"] and score 50
// reads "start 3 / 2 score 50".
std::string DescribeFields(const JournalRecord& record) {
    const std::string kind = record.value("kind", "");
    JournalRecord rest = JournalRecord::object();
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.key() != "time" && it.key() != "sdk" && it.key() != "kind") rest[it.key()] = it.value();
    std::string out;
    auto take = [&](const char* key) -> std::optional<JournalRecord> {
        if (!rest.contains(key)) return std::nullopt;
        // The value is copied out first because erase destroys the member that a reference would
        // point to.
        JournalRecord v = rest[key];
        rest.erase(key);
        return v;
    };
    if (kind == "progression") {
        if (auto status = take("status")) out += Text(*status);
        if (auto levels = take("levels"); levels && levels->is_array()) {
            std::string joined;
            for (const JournalRecord& l : *levels)
                joined += (joined.empty() ? "" : " / ") + Text(l);
            out += " " + joined;
        }
        if (auto score = take("score")) out += " score " + NumberText(*score);
    } else if (kind == "design") {
        // An id "AppLaunch" with value 1.0 reads "AppLaunch = 1", as NumberText drops the
        // fraction.
        if (auto id = take("id")) out += Text(*id);
        if (auto value = take("value")) out += " = " + NumberText(*value);
    } else if (kind == "ad") {
        for (const char* key : {"action", "adType"})
            if (auto v = take(key)) out += (out.empty() ? "" : " ") + Text(*v);
        for (const char* key : {"sdkName", "placement"})
            if (auto v = take(key)) out += std::string(" ") + key + "=" + Text(*v);
    } else if (kind == "event") {
        if (auto name = take("name")) out += Text(*name);
        // Parameter values are dumped as JSON, so strings keep their quotes and a value with
        // spaces stays readable as one value: level="3".
        if (auto params = take("params"); params && params->is_object())
            for (auto it = params->begin(); it != params->end(); ++it)
                out += " " + it.key() + "=" +
                       it.value().dump(-1, ' ', false, JournalRecord::error_handler_t::replace);
    } else if (kind == "init") {
        if (auto hasKey = take("hasKey"); hasKey && hasKey->is_boolean())
            out += hasKey->get<bool>() ? "key set" : "no key";
        // take removes appId before the emptiness test, so an empty one is neither printed here
        // nor left over for the JSON tail.
        if (auto appId = take("appId"); appId && !(appId->is_string() && appId->get<std::string>().empty()))
            out += (out.empty() ? "" : " ") + std::string("appId=") + Text(*appId);
    }
    if (!rest.empty())
        out += (out.empty() ? "" : " ") + rest.dump(-1, ' ', false, JournalRecord::error_handler_t::replace);
    return out;
}

// Each contains test must precede its index: on a const object, operator[] requires the key to
// exist. Read accepts only lines that pass this, so its callers can rely on the three strings.
bool IsRecord(const JournalRecord& j) {
    return j.is_object() && j.contains("time") && j["time"].is_string() && j.contains("sdk") &&
           j["sdk"].is_string() && j.contains("kind") && j["kind"].is_string();
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string path) : path_(std::move(path)) {}

AnalyticsJournal::~AnalyticsJournal() {
    Close();
}

std::string AnalyticsJournal::Path() const {
    return path_.empty() ? engine::DataFolder::File(kFileName) : path_;
}

void AnalyticsJournal::Close() {
    if (!grouped_.empty()) {
        // Not lost at quit: written as the group it is.
        std::string pending = std::move(grouped_);
        grouped_.clear();
        Write(pending);
    }
    if (fd_ < 0) return;
    ::fdatasync(fd_);
    ::close(fd_);
    fd_ = -1;
    openPath_.clear();
}

bool AnalyticsJournal::EnsureOpen() {
    const std::string want = Path();
    if (fd_ >= 0 && want == openPath_) return true;
    Close();
    struct stat before {};
    const bool existed = ::stat(want.c_str(), &before) == 0;
    fd_ = ::open(want.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const std::string why = ErrnoText();
        Fail(want, "Cannot open the analytics journal " + want + ": " + why, "cannot open it: " + why);
        return false;
    }
    openPath_ = want;
    if (!existed) {
        SyncParentFolder(want);
        return true;
    }
    // A crash in an earlier run may have left a torn last line: end it, so that the next line starts
    // on its own instead of being glued to the fragment (the reader skips the fragment).
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size > 0) {
        const int reader = ::open(want.c_str(), O_RDONLY | O_CLOEXEC);
        char last = '\n';
        if (reader >= 0) {
            if (::pread(reader, &last, 1, st.st_size - 1) != 1) last = '\n';
            ::close(reader);
        }
        if (last != '\n') {
            engine::Log::Warning(
                "The analytics journal " + want +
                " ends in an incomplete line from an interrupted run; it is kept and skipped when read");
            ssize_t n;
            do
                n = ::write(fd_, "\n", 1);
            while (n < 0 && errno == EINTR);
        }
    }
    return true;
}

bool AnalyticsJournal::Append(std::string_view sdk, std::string_view kind, const JournalRecord& fields) {
    JournalRecord line = JournalRecord::object();
    line["time"] = engine::Clock::Get().UtcNow().ToIso8601(true);
    line["sdk"] = sdk;
    line["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    // Names come from game code and may hold broken UTF-8: replace it rather than lose the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');

    if (groupDepth_ > 0) {
        grouped_ += text;
        return true;
    }
    return Write(text);
}

void AnalyticsJournal::BeginGroup() {
    ++groupDepth_;
}

bool AnalyticsJournal::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return true;
    std::string pending = std::move(grouped_);
    grouped_.clear();
    const bool written = pending.empty() || Write(pending);
    std::vector<std::function<void()>> then = std::move(afterGroup_);
    afterGroup_.clear();
    for (const std::function<void()>& f : then)
        f();
    return written;
}

void AnalyticsJournal::AfterGroup(std::function<void()> then) {
    if (groupDepth_ == 0)
        then();
    else
        afterGroup_.push_back(std::move(then));
}

// One write(2) of whole lines: a kill takes it whole or not at all (a short write is cut back off).
bool AnalyticsJournal::Write(const std::string& text) {
    if (!EnsureOpen()) return false;
    struct stat st {};
    const off_t sizeBefore = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    ssize_t n;
    do
        n = ::write(fd_, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(text.size())) {
        if (!Sync()) return false;
        engine::WriteFaults::Cleared(openPath_);
        failing_ = false;
        OnWritten.Invoke(text);
        return true;
    }
    if (n < 0) {
        const std::string why = ErrnoText();
        Fail(openPath_, "Cannot write to the analytics journal " + openPath_ + ": " + why, why);
        return false;
    }
    // A short write (a full disk): take the fragment back so the file holds whole lines only.
    const bool several = std::count(text.begin(), text.end(), '\n') > 1;
    const std::string cut = std::string(several ? "a write of lines" : "a line") + " was cut short: only " +
                            std::to_string(n) + " of " + std::to_string(text.size()) +
                            " bytes were written (is the disk full?)";
    if (sizeBefore >= 0 && ::ftruncate(fd_, sizeBefore) == 0) {
        Fail(openPath_,
             "The analytics journal " + openPath_ + " took only " + std::to_string(n) + " of " +
                 std::to_string(text.size()) + " bytes of " +
                 (several ? "a write; its lines were dropped" : "a line; the line was dropped"),
             cut);
    } else {
        const std::string why = ErrnoText();
        Fail(openPath_,
             "The analytics journal " + openPath_ + " took only part of a write (" + why +
                 "); it will be skipped when read",
             cut);
    }
    return false;
}

void AnalyticsJournal::Fail(const std::string& file, const std::string& message, const std::string& reason) {
    // One error a spell: a full disk would otherwise log every call the game makes.
    if (!failing_) engine::Log::Error(message);
    failing_ = true;
    // A dropped line is not written again later.
    engine::WriteFaults::Report(file, reason, true);
}

bool AnalyticsJournal::Sync() {
    if (fd_ < 0) return true;
    if (::fdatasync(fd_) == 0) return true;
    const std::string why = ErrnoText();
    Fail(openPath_, "Cannot sync the analytics journal " + openPath_ + ": " + why, "cannot sync: " + why);
    return false;
}

// The result tells three cases apart: a missing file has exists false and no error; an unreadable
// one has exists true and error set; otherwise records holds the good lines in file order and
// warnings the skipped ones.
AnalyticsJournal::Contents AnalyticsJournal::Read(const std::string& path) {
    Contents out;
    // Read with the system's calls: a stream reads a folder, or a file it cannot read, as empty.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only ENOENT means absent. Other failures, such as a denied permission, are reported as a
    // file that exists but cannot be read.
    if (fd < 0 && errno == ENOENT) return out;
    out.exists = true;
    if (fd < 0) {
        out.error = "cannot read " + path + ": " + ErrnoText();
        return out;
    }
    std::string data;
    struct stat info {};
    // Opening a folder read-only succeeds, so the type has to be checked before reading for the
    // message to be a clear one.
    if (::fstat(fd, &info) != 0) {
        out.error = "cannot read " + path + ": " + ErrnoText();
    } else if (S_ISDIR(info.st_mode)) {
        out.error = "cannot read " + path + ": it is a folder, not a journal file";
    } else {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                data.append(chunk, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                out.error = "cannot read " + path + ": " + ErrnoText();
                break;
            }
        }
    }
    ::close(fd);
    // A failure partway through reading drops the data already gathered, rather than passing off
    // part of the file as its full contents.
    if (!out.error.empty()) return out;
    size_t pos = 0;
    size_t lineNumber = 0;
    while (pos < data.size()) {
        const size_t newline = data.find('\n', pos);
        const bool terminated = newline != std::string::npos;
        const size_t end = terminated ? newline : data.size();
        const std::string_view line(data.data() + pos, end - pos);
        pos = terminated ? newline + 1 : data.size();
        ++lineNumber;
        if (line.empty()) continue;
        JournalRecord record;
        std::string parseError;
        // A last line without a newline is still accepted when it parses as a full record; only if
        // that fails is it reported as incomplete.
        if (engine::JsonText::Parse(line, record, parseError) && IsRecord(record)) {
            out.records.push_back(std::move(record));
            continue;
        }
        const std::string where = path + ": line " + std::to_string(lineNumber);
        if (!terminated)
            out.warnings.push_back(where + " is incomplete (torn by an interrupted write) and was skipped");
        else
            out.warnings.push_back(where + " is not an analytics record and was skipped");
    }
    return out;
}

std::optional<JournalRecord> AnalyticsJournal::Last(const std::string& path, std::string_view sdk,
                                                    std::string_view kind) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    auto wanted = [&](std::string_view line) -> std::optional<JournalRecord> {
        if (line.empty()) return std::nullopt;
        JournalRecord record;
        std::string parseError;
        if (!engine::JsonText::Parse(line, record, parseError) || !IsRecord(record)) return std::nullopt;
        if (record["sdk"].get<std::string>() != sdk || record["kind"].get<std::string>() != kind)
            return std::nullopt;
        return record;
    };
    // Backwards a chunk at a time, taking lines as Read does. `tail` holds the start of the text the
    // chunk read last began with: the right-hand part of a line whose start is further back.
    constexpr off_t kChunk = 64 * 1024;
    off_t pos = info.st_size;
    std::string tail;
    std::optional<JournalRecord> found;
    while (pos > 0 && !found) {
        const off_t n = std::min(kChunk, pos);
        pos -= n;
        std::string text(static_cast<size_t>(n), '\0');
        ssize_t got;
        do
            got = ::pread(fd, text.data(), text.size(), pos);
        while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(n)) {  // the file shrank under us, or cannot be read
            ::close(fd);
            return std::nullopt;
        }
        text += tail;
        size_t right = text.size();
        for (size_t newline = text.rfind('\n'); newline != std::string::npos && !found;
             newline = newline == 0 ? std::string::npos : text.rfind('\n', newline - 1)) {
            found = wanted(std::string_view(text.data() + newline + 1, right - newline - 1));
            right = newline;
        }
        tail = text.substr(0, right);
    }
    if (!found && pos == 0) found = wanted(tail);  // the first line
    ::close(fd);
    return found;
}

// The widths fit the usual values: 24 for a time such as 2026-01-01T10:00:00.000Z, 14 for
// "game-analytics" and 11 for "progression". The record must be a JSON object, and time, sdk and
// kind must be strings where present, because value() throws on other types.
std::string AnalyticsJournal::Describe(const JournalRecord& record) {
    std::string line = Pad(record.value("time", ""), 24) + "  " + Pad(record.value("sdk", ""), 14) + "  " +
                       Pad(record.value("kind", ""), 11);
    const std::string fields = DescribeFields(record);
    if (!fields.empty()) line += "  " + fields;
    // A call without fields, such as "start", would otherwise end in the padding of its kind
    // column.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

}  // namespace Drovane::Services
