#include "engine/backends/sqlite/sqlite_prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/write_faults.h"

namespace engine {
namespace {

// Stored type codes; values keep their SQLite type (INTEGER, REAL, TEXT) as well.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

// The handle is null when SQLite could not even allocate the connection, so there is no message to
// ask it for.
std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Why the store's folder takes no files ("Read-only file system"), which SQLite's "unable to open
// database file" does not say; empty when it does take them.
std::string FolderRefusal(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK) == 0) return {};
    return std::strerror(errno);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : DbError(db);
    // SQLite allocates the message, and the caller has to free it; a null pointer is accepted.
    sqlite3_free(message);
    return false;
}

// A name beside the file that nothing uses yet.
std::string AsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    }
}

// Moves the store and its log files aside so that nothing of them is overwritten.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    aside = AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The -wal file can hold committed changes that have not reached the main file yet, and SQLite
    // finds it by the database's name. It therefore takes the matching new name, such as
    // prefs.db.corrupt-1-wal for prefs.db.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    return true;
}

// Codes that mean the file's content is not a readable database.
bool IsDamage(int code) {
    // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB)
    // becomes 11 (SQLITE_CORRUPT).
    code &= 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// A URI for sqlite3_open_v2 with SQLITE_OPEN_URI: the characters a URI gives a meaning are escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Failures that say another program holds the store: reading it then could see half of its work.
bool IsBusy(int code) {
    code &= 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Null is accepted, so statements that were never prepared can be passed as well.
void Finalize(sqlite3_stmt*& statement) {
    sqlite3_finalize(statement);
    statement = nullptr;
}

// The least magnitude a double rounds to a float infinity from: FLT_MAX and half of its last step.
constexpr double kFloatOverflow = 3.4028235677973366e38;

// A row's value as its declared type, when its text holds one exactly; none otherwise.
std::optional<IPrefsStore::Value> AsDeclared(int type, const std::string& storage, const std::string& text) {
    if (storage == "null" || storage == "blob") return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    switch (type) {
        case kInt: {
            int i = 0;
            if (auto [at, ec] = std::from_chars(begin, end, i); ec == std::errc() && at == end && begin != end) return i;
            char* stop = nullptr;
            const double d = std::strtod(text.c_str(), &stop);
            if (!text.empty() && stop == text.c_str() + text.size() && std::isfinite(d) && std::trunc(d) == d &&
                d >= -2147483648.0 && d < 2147483648.0)
                return static_cast<int>(d);
            return std::nullopt;
        }
        case kFloat: {
            if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
            char* stop = nullptr;
            const float f = std::strtof(text.c_str(), &stop);
            // Digits alone give an infinity only by overflowing, which is no value the row holds.
            if (stop == text.c_str() + text.size() && std::isfinite(f)) return f;
            return std::nullopt;
        }
        case kString: return text;
        default: return std::nullopt;
    }
}

// The value in columns `at` (its type code) and `at + 1` of the statement's row; false for a type code
// this store does not write.
bool ColumnValue(sqlite3_stmt* statement, int at, IPrefsStore::Value& out) {
    switch (sqlite3_column_int(statement, at)) {
        case kInt:
            out = static_cast<int>(sqlite3_column_int64(statement, at + 1));
            return true;
        case kFloat: {
            if (sqlite3_column_type(statement, at + 1) == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            // A finite number beyond the float range, written by another program since the open's
            // repair: absent, as that repair would leave it, rather than an infinity.
            const double value = sqlite3_column_double(statement, at + 1);
            if (std::isfinite(value) && std::fabs(value) >= kFloatOverflow) return false;
            out = static_cast<float>(value);
            return true;
        }
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at + 1));
            out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, at + 1)));
            return true;
        }
        default: return false;
    }
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string& error) {
    // `damaged`: the file is there but is no readable store (as opposed to busy, locked or unwritable).
    // `uri`: empty to open `path` for reading and writing, else a read-only URI of it.
    auto attempt = [&path](const std::string& uri, std::string& why, bool& damaged,
                           int& code) -> std::unique_ptr<SqlitePrefsStore> {
        std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore);
        store->path_ = path;
        store->readOnly_ = !uri.empty();
        damaged = false;
        const int flags = uri.empty() ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(uri.empty() ? path.c_str() : uri.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
            why = DbError(store->db_);
            code = store->db_ ? sqlite3_extended_errcode(store->db_) : SQLITE_NOMEM;
            damaged = IsDamage(code);
            return nullptr;
        }
        sqlite3_busy_timeout(store->db_, 2000);
        if (!store->Prepare(why, damaged)) {
            code = sqlite3_extended_errcode(store->db_);
            return nullptr;
        }
        store->RepairRows();
        // The version first: a commit by another program after it is loaded again at the first look.
        if (sqlite3_step(store->dataVersion_) == SQLITE_ROW)
            store->seenDataVersion_ = sqlite3_column_int64(store->dataVersion_, 0);
        sqlite3_reset(store->dataVersion_);
        if (!store->Load()) {
            why = DbError(store->db_);
            code = sqlite3_extended_errcode(store->db_);
            damaged = IsDamage(code);
            return nullptr;
        }
        store->lastOutsideCheck_ = std::chrono::steady_clock::now();
        return store;
    };

    std::string why;
    bool damaged = false;
    int code = SQLITE_OK;
    if (auto store = attempt({}, why, damaged, code)) return store;
    if (!damaged && !IsBusy(code)) {
        // A store that cannot be written (a read-only or full disk) is still read, so the player sees
        // the progress kept there instead of starting again at level 1. On a read-only or full disk
        // even a read-only connection cannot make the log's index file; "immutable" reads without
        // one (and without what a log left by a killed run holds, which is not lost by that).
        std::string roWhy;
        bool roDamaged = false;
        int roCode = SQLITE_OK;
        auto store = attempt(FileUri(path, "mode=ro"), roWhy, roDamaged, roCode);
        std::error_code ec;
        if (!store && !roDamaged && !IsBusy(roCode) && std::filesystem::exists(path, ec))
            store = attempt(FileUri(path, "mode=ro&immutable=1"), roWhy, roDamaged, roCode);
        if (store) {
            const std::string refusal = FolderRefusal(path);
            const std::string reason =
                "cannot be opened for writing (" + why + (refusal.empty() ? "" : ": " + refusal) +
                "), so nothing is saved";
            Log::Error("Preferences: the store " + path + " " + reason + "; it is read as it is");
            WriteFaults::Report(path, reason);
            return store;
        }
    }
    if (!damaged) {
        // Busy, locked, unwritable: the file may be fine, so it stays where it is, untouched.
        error = "cannot open the preferences store " + path + ": " + why;
        return nullptr;
    }

    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (!exists) {
        error = "cannot create the preferences store " + path + ": " + why;
        return nullptr;
    }
    std::string aside, moveError;
    if (!MoveAside(path, aside, moveError)) {
        // Left where it is, untouched: the caller runs without persisted preferences.
        error = "cannot read the preferences store " + path + " (" + why +
                ") and cannot move it aside: " + moveError;
        return nullptr;
    }
    Log::Error("Preferences store " + path + " could not be read (" + why + "); kept it as " + aside +
               " and started a fresh store");
    std::string again;
    if (auto store = attempt({}, again, damaged, code)) return store;
    error = "cannot create the preferences store " + path + ": " + again;
    return nullptr;
}

// Rows that no read can use (a type code this store does not write, a value of another kind than its
// type: an int row holding text reads as 0, one holding an integer beyond 32 bits as a cut-off one, a
// float row holding a finite number beyond the float range as an infinity)
// are repaired once, at open, with a warning each: rewritten when their value holds their type
// exactly (the text "5" in an int row), else removed so that their key reads as absent and its
// owner's default holds.
void SqlitePrefsStore::RepairRows() {
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT key, type, typeof(value), CAST(value AS TEXT) FROM prefs WHERE type NOT IN (0, 1, 2)"
                           " OR typeof(type) <> 'integer'"
                           " OR (type = 0 AND typeof(value) <> 'integer')"
                           " OR (type = 0 AND value NOT BETWEEN -2147483648 AND 2147483647)"
                           " OR (type = 1 AND typeof(value) NOT IN ('real', 'integer', 'null'))"
                           " OR (type = 1 AND typeof(value) = 'real' AND abs(value) >= ?1 AND abs(value) < 9e999)"
                           " OR (type = 2 AND typeof(value) <> 'text')",
                           -1, &scan, nullptr) != SQLITE_OK)
        return;
    sqlite3_bind_double(scan, 1, kFloatOverflow);
    struct Row {
        std::string key, type, storage, text;
        bool known = false;
        int code = -1;
    };
    std::vector<Row> rows;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        auto column = [scan](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(scan, i));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(scan, i)));
        };
        Row row{column(0), column(1), column(2), column(3)};
        row.known = sqlite3_column_type(scan, 1) == SQLITE_INTEGER && sqlite3_column_int(scan, 1) >= kInt &&
                    sqlite3_column_int(scan, 1) <= kString;
        row.code = row.known ? sqlite3_column_int(scan, 1) : -1;
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(scan);
    static constexpr const char* kTypeNames[] = {"int", "float", "string"};
    for (const Row& row : rows) {
        const std::string what = "Preferences: the row \"" + row.key + "\" in " + path_ + " (type " + row.type +
                                 ", " + row.storage + " value '" + row.text + "') cannot be read";
        if (row.known)
            if (std::optional<Value> value = AsDeclared(row.code, row.storage, row.text)) {
                Set(row.key, *value);
                Log::Warning(what + "; repaired: rewritten as the " + kTypeNames[row.code] + " it holds");
                continue;
            }
        DeleteKey(row.key);
        Log::Warning(what + "; repaired: removed, so its key reads as absent (its default)");
    }
}

int SqlitePrefsStore::PageCount() {
    sqlite3_stmt* count = nullptr;
    int pages = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        pages = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return pages;
}

bool SqlitePrefsStore::Prepare(std::string& error, bool& damaged) {
    damaged = false;
    // A failure whose code says the content is broken; busy or read-only files are not.
    auto fail = [&](const std::string& why) {
        error = why;
        damaged = IsDamage(sqlite3_errcode(db_));
        return false;
    };
    // Everything is read and checked before anything is written, so a file that is kept aside is
    // kept exactly as it was found. A file that is not a database fails the first read.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return fail(DbError(db_));
    const int rc = sqlite3_step(check);
    const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(DbError(db_));
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        damaged = true;
        return false;
    }
    // A prefs table of another shape is not a store this program wrote.
    sqlite3_stmt* columns = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &columns, nullptr) !=
        SQLITE_OK)
        return fail(DbError(db_));
    std::string shape;
    while (sqlite3_step(columns) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(columns, 0);
        shape += std::string(shape.empty() ? "" : ",") + (name ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(columns);
    if (!shape.empty() && shape != "key,type,value") {
        error = "its prefs table has the columns " + shape + ", not key,type,value";
        damaged = true;
        return false;
    }
    if (readOnly_) {
        // Nothing to read without the table; a store in memory says the same and is simpler.
        if (shape.empty()) return fail("it holds no preferences table and cannot be written");
    } else {
        // A file with no pages yet holds nothing to lose: it is made (the switch to the log, the table)
        // without waiting for the disk, which on a phone's flash is most of a first start's store
        // cost. A kill or power loss meanwhile leaves an empty or unreadable file, which the next open
        // makes afresh. Committed writes are synced as before, from the first one on.
        if (PageCount() == 0 && !Exec(db_, "PRAGMA synchronous=OFF", error)) return fail(error);
        if (!Exec(db_, "PRAGMA journal_mode=WAL", error)) return fail(error);
        if (!Exec(db_,
                  "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                  " WITHOUT ROWID",
                  error))
            return fail(error);
        if (!Exec(db_, "PRAGMA synchronous=NORMAL", error)) return fail(error);
    }
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&all_, "SELECT key, type, value FROM prefs"},
        {&dataVersion_, "PRAGMA data_version"},
        {&set_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const Statement& st : statements)
        if (sqlite3_prepare_v3(db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) != SQLITE_OK)
            return fail(DbError(db_));
    return true;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (db_ && !Commit()) {
        const size_t lost = pending_.size() + (pendingClear_ ? 1 : 0);
        const std::string what = std::to_string(lost) + (lost == 1 ? " change" : " changes");
        Log::Error("Preferences: " + what + " could not be written to " + path_ +
                   (lost == 1 ? " and is lost" : " and are lost"));
        WriteFaults::Report(path_, what + " could not be written", true);
    }
    for (sqlite3_stmt** s : {&all_, &dataVersion_, &set_, &delete_, &deleteAll_})
        Finalize(*s);
    if (db_) {
        // Closing the last connection checkpoints and removes the log.
        sqlite3_close(db_);
    }
}

// Runs a statement that returns no rows and leaves it ready for the next use, whether it worked or
// not. Clearing the bindings matters because Write binds with SQLITE_STATIC: SQLite then holds
// pointers into the caller's strings, which may be gone after the call.
bool SqlitePrefsStore::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = DbError(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SqlitePrefsStore::Write(const std::string& key, const std::optional<Value>& value, std::string& error) {
    // No value stands for a deletion, which succeeds even when the key has no row.
    if (!value) {
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(delete_, error);
    }
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_int(set_, 2, kInt);
        sqlite3_bind_int64(set_, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_int(set_, 2, kFloat);
        // SQLite has no NaN: it is stored as NULL, which no other float is, and read back as NaN.
        if (std::isnan(*f))
            sqlite3_bind_null(set_, 3);
        else
            sqlite3_bind_double(set_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_int(set_, 2, kString);
        sqlite3_bind_text(set_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(set_, error);
}

bool SqlitePrefsStore::Commit() {
    const size_t changes = pending_.size() + (pendingClear_ ? 1 : 0);
    if (changes == 0) return true;
    // Waiting changes go in together or not at all, so the file never holds half of a retry.
    const bool batch = changes > 1;
    std::string error;
    bool ok = !batch || Exec(db_, "BEGIN IMMEDIATE", error);
    if (ok && pendingClear_) ok = Step(deleteAll_, error);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = Write(it->first, it->second, error);
    if (ok && batch) ok = Exec(db_, "COMMIT", error);
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!failing_)
            Log::Error("Preferences: cannot write to " + path_ + ": " + error +
                       "; changes are kept for this run and written with the next one");
        failing_ = true;
        WriteFaults::Report(path_, error);
        return false;
    }
    if (failing_) {
        Log::Message("Preferences: writing to " + path_ + " works again; " + std::to_string(changes) +
                     " kept changes are saved");
        WriteFaults::Cleared(path_);
    }
    failing_ = false;
    pending_.clear();
    pendingClear_ = false;
    return true;
}

bool SqlitePrefsStore::Load() const {
    std::map<std::string, Value, std::less<>> rows;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        Value value;
        if (!ColumnValue(all_, 1, value)) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        rows.emplace(std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0))),
                     std::move(value));
    }
    sqlite3_reset(all_);
    if (rc != SQLITE_DONE) return false;
    if (pendingClear_) rows.clear();
    for (const auto& [key, value] : pending_)
        if (value)
            rows.insert_or_assign(key, *value);
        else
            rows.erase(key);
    values_ = std::move(rows);
    return true;
}

void SqlitePrefsStore::SeeOutsideChanges() const {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastOutsideCheck_ < outsideInterval_) return;
    lastOutsideCheck_ = now;
    // The number changes only with commits of other connections, never with this one's own.
    if (sqlite3_step(dataVersion_) != SQLITE_ROW) {
        sqlite3_reset(dataVersion_);
        return;  // busy: the copy stays, and the next look tries again
    }
    const int64_t version = sqlite3_column_int64(dataVersion_, 0);
    sqlite3_reset(dataVersion_);
    if (version != seenDataVersion_ && Load()) seenDataVersion_ = version;
}

bool SqlitePrefsStore::Get(std::string_view key, Value& out) const {
    SeeOutsideChanges();
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

void SqlitePrefsStore::Set(std::string_view key, const Value& value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), value);
    Commit();
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    SeeOutsideChanges();
    return values_.find(key) != values_.end();
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
    Commit();
}

void SqlitePrefsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pendingClear_ = true;
    Commit();
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    SeeOutsideChanges();
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

bool SqlitePrefsStore::Flush() {
    const bool committed = Commit();
    // A checkpoint that fails (another program reading the store) leaves committed writes in the log,
    // where they are safe from the process being killed; it is retried at the next Flush.
    if (readOnly_) return committed;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Error("Preferences: checkpoint of " + path_ + " failed: " + DbError(db_));
    return committed;
}

}  // namespace engine

namespace engine {

bool UseSqlitePrefs(const std::string& path) {
    std::string error;
    std::shared_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(path, error);
    if (!store) {
        Log::Error("Preferences: " + error + "; this run keeps preferences in memory only");
        WriteFaults::Report(path, error + "; nothing is saved");
        Prefs::SetStore(nullptr);
        return false;
    }
    Prefs::SetStore(std::move(store));
    return true;
}

}  // namespace engine
