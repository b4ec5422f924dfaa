#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "toolkit/sdk/services/analytics_calls.h"

namespace Drovane::Services {

// The append-only file every outside-SDK call is written to, one JSON object a line:
//   {"time":"2026-01-01T10:00:00.000Z","sdk":"game-analytics","kind":"design","id":"AppLaunch","value":1}
//
// Each line goes to the file in one write(2) on a descriptor opened with O_APPEND and is then
// fdatasync'ed, so once Append returns the line survives the process being killed and a power loss.
// Calls are a handful a minute, so the sync per line costs nothing that matters. A line that could
// not be written whole is cut off again; a torn line left by a crash is skipped by Read.
class AnalyticsJournal {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // After every write that reached the file and was synced, with the text written (whole lines; a
    // hook for tools and kill tests).
    static inline engine::Event<const std::string&> OnWritten;

    // An empty path means the data folder's analytics.jsonl, looked up at each append so the journal
    // follows the data folder the program sets at start-up.
    explicit AnalyticsJournal(std::string path = {});
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Writes {"time": now (UTC, from engine::Clock), "sdk", "kind", fields...} and syncs it. False,
    // with an error logged (once until a line goes through again) and the fault recorded with
    // engine::WriteFaults, when the line did not reach the file. Inside a group the line is only
    // queued (true), and EndGroup writes it.
    bool Append(std::string_view sdk, std::string_view kind,
                const JournalRecord& fields = JournalRecord::object());
    // Lines appended between BeginGroup and its EndGroup go to the file together, in one write and
    // one sync, so that a process killed on the way leaves all of them in the file or none: what
    // belongs together (a report and its values) is never found in part. Groups nest; the outermost
    // EndGroup writes, and returns whether the lines reached the file (true when there were none).
    void BeginGroup();
    bool EndGroup();
    // Runs `then` after the open group has been written (whether or not its lines reached the file),
    // or at once outside a group. A mark saying that a call went out (a preference) goes after the
    // call this way, so that a kill in between makes the next run send it again rather than lose it.
    void AfterGroup(std::function<void()> then);
    bool Sync();
    // Lets the file go (writing any lines a group still holds); the next Append opens it again.
    void Close();
    std::string Path() const;

    struct Contents {
        bool exists = false;
        std::vector<JournalRecord> records;
        // Lines that were skipped, each naming the file and the line number.
        std::vector<std::string> warnings;
        // Set when the file exists but cannot be read.
        std::string error;
    };
    // Skips, with a warning, a torn last line left by a crash and any line that is not a record.
    static Contents Read(const std::string& path);
    // The last record of this SDK and kind, read from the end of the file, so that a long journal
    // costs only its tail; lines are taken as Read takes them (torn and broken ones passed over). Nothing
    // when there is none, or when the file cannot be read.
    static std::optional<JournalRecord> Last(const std::string& path, std::string_view sdk,
                                             std::string_view kind);
    // One record as a line for people: time, SDK, kind, then the call's own fields.
    static std::string Describe(const JournalRecord& record);

private:
    bool EnsureOpen();
    bool Write(const std::string& text);
    // Logs the first failure of a spell and records the lost line with engine::WriteFaults.
    void Fail(const std::string& file, const std::string& message, const std::string& reason);

    std::string path_;
    std::string openPath_;
    int fd_ = -1;
    bool failing_ = false;
    int groupDepth_ = 0;
    std::string grouped_;  // the lines of the open group, each with its newline
    std::vector<std::function<void()>> afterGroup_;
};

}  // namespace Drovane::Services
