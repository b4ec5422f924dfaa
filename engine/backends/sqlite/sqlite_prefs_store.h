#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Preferences in one SQLite file (WAL, synchronous=NORMAL): every write is its own transaction,
// committed before the call returns, so it survives the process being killed; Flush checkpoints
// the log into the main file with a full sync (going to the background, quitting).
// Reads are served from memory: the rows are read once at open, and this store's own writes change
// that copy as they are made. Another program's commits to the file are looked for at a read at
// most once an interval (`SetOutsideChangeInterval`), and then the copy is read again.
class SqlitePrefsStore final : public IPrefsStore {
public:
    // The file is created when missing. A file whose content is no readable store is kept aside as
    // "<path>.corrupt-<n>", an error naming both files is logged, and a fresh store starts. A store
    // that can be read but not written (a read-only or full disk) opens read-only: its values read
    // as stored, changes are kept for this run only, and the fault goes to WriteFaults. Null (with
    // `error` set) when no store can be opened at `path`, for example when it is locked by another
    // program or cannot be created; the file is then left untouched.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string& error);
    // The store file in the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool Get(std::string_view key, Value& out) const override;
    void Set(std::string_view key, const Value& value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // Writes what is still waiting, then checkpoints; false when something is still waiting.
    bool Flush() override;

    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    // How long a read may go on trusting the copy in memory before it asks the file whether another
    // program committed to it; zero asks at every read.
    static constexpr std::chrono::milliseconds kOutsideChangeInterval{100};
    void SetOutsideChangeInterval(std::chrono::steady_clock::duration interval) { outsideInterval_ = interval; }

private:
    SqlitePrefsStore() = default;
    bool Prepare(std::string& error, bool& damaged);
    int PageCount();  // -1 when it cannot be read
    void RepairRows();
    // Runs a write statement that has its parameters bound.
    bool Step(sqlite3_stmt* statement, std::string& error);
    bool Write(const std::string& key, const std::optional<Value>& value, std::string& error);
    // Commits every waiting change (one change alone, several in one transaction). A failure keeps
    // them waiting; only the first failure of a spell is logged.
    bool Commit();
    // Reads every row into `values_`, with the waiting changes over them; false (and `values_` as it
    // was) when the file cannot be read.
    bool Load() const;
    // Loads again when another connection has committed since the last look, at most once an interval.
    void SeeOutsideChanges() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;

    // Changes not yet committed, by key: a value, or nullopt for a deleted key. A DeleteAll not yet
    // committed (`pendingClear_`) goes before them.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool pendingClear_ = false;
    // What reads see: the file's rows as last loaded with this run's changes (committed or waiting)
    // made to them.
    mutable std::map<std::string, Value, std::less<>> values_;
    mutable int64_t seenDataVersion_ = -1;
    mutable std::chrono::steady_clock::time_point lastOutsideCheck_{};
    std::chrono::steady_clock::duration outsideInterval_ = kOutsideChangeInterval;
    bool failing_ = false;
    bool readOnly_ = false;
};

}  // namespace engine

namespace engine {

// Makes the SQLite store at `path` the process's preferences. When it cannot be opened, the error
// is logged and reported to WriteFaults, preferences live in memory for this run, and false is
// returned.
bool UseSqlitePrefs(const std::string& path);

}  // namespace engine
