#include "engine/backends/sqlite/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// Stored type codes; values keep their SQLite type (INTEGER, REAL, TEXT) as well.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : DbError(db);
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
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    return true;
}

// Codes that mean the file's content is not a readable database.
bool IsDamage(int code) {
    code &= 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

void Finalize(sqlite3_stmt*& statement) {
    sqlite3_finalize(statement);
    statement = nullptr;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string& error) {
    // `damaged`: the file is there but is no readable store (as opposed to busy, locked or unwritable).
    auto attempt = [&path](std::string& why, bool& damaged) -> std::unique_ptr<SqlitePrefsStore> {
        std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore);
        store->path_ = path;
        damaged = false;
        if (sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            why = DbError(store->db_);
            damaged = IsDamage(store->db_ ? sqlite3_errcode(store->db_) : SQLITE_NOMEM);
            return nullptr;
        }
        sqlite3_busy_timeout(store->db_, 2000);
        if (!store->Prepare(why, damaged)) return nullptr;
        return store;
    };

    std::string why;
    bool damaged = false;
    if (auto store = attempt(why, damaged)) return store;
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
    if (auto store = attempt(again, damaged)) return store;
    error = "cannot create the preferences store " + path + ": " + again;
    return nullptr;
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
    if (!Exec(db_, "PRAGMA journal_mode=WAL", error)) return fail(error);
    if (!Exec(db_, "PRAGMA synchronous=NORMAL", error)) return fail(error);
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
              " WITHOUT ROWID",
              error))
        return fail(error);
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const Statement& st : statements)
        if (sqlite3_prepare_v3(db_, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) != SQLITE_OK)
            return fail(DbError(db_));
    return true;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_, &keys_})
        Finalize(*s);
    if (db_) {
        // Closing the last connection checkpoints and removes the log.
        sqlite3_close(db_);
    }
}

bool SqlitePrefsStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Preferences: " + std::string(what) + " \"" + std::string(key) + "\" failed in " + path_ +
               ": " + DbError(db_));
    return false;
}

bool SqlitePrefsStore::Get(std::string_view key, Value& out) const {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool found = false;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        found = true;
        switch (sqlite3_column_int(get_, 0)) {
            case kInt:
                out = static_cast<int>(sqlite3_column_int64(get_, 1));
                break;
            case kFloat:
                out = static_cast<float>(sqlite3_column_double(get_, 1));
                break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
                out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
                break;
            }
            default:
                found = false;
                break;
        }
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return found;
}

void SqlitePrefsStore::Set(std::string_view key, const Value& value) {
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(set_, 2, kInt);
        sqlite3_bind_int64(set_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(set_, 2, kFloat);
        sqlite3_bind_double(set_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(set_, 2, kString);
        sqlite3_bind_text(set_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    Step(set_, "writing", key);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    Value ignored;
    return Get(key, ignored);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(delete_, "deleting", key);
}

void SqlitePrefsStore::DeleteAll() {
    Step(deleteAll_, "deleting", "*");
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    std::vector<std::string> keys;
    while (sqlite3_step(keys_) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
    }
    sqlite3_reset(keys_);
    return keys;
}

void SqlitePrefsStore::Flush() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Error("Preferences: checkpoint of " + path_ + " failed: " + DbError(db_));
}

}  // namespace engine

namespace engine {

bool UseSqlitePrefs(const std::string& path) {
    std::string error;
    std::shared_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(path, error);
    if (!store) {
        Log::Error("Preferences: " + error + "; this run keeps preferences in memory only");
        Prefs::SetStore(nullptr);
        return false;
    }
    Prefs::SetStore(std::move(store));
    return true;
}

}  // namespace engine
