// The preferences store opening a file whose rows hold anything an older build, a crash or a hand
// edit could leave (any type code, any kind of value, any key): it opens, every row left reads as
// its type holds it, the repair leaves nothing to repair on the next open, and an int row reads the
// integer the file holds.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "engine/backends/sqlite/sqlite_prefs_store.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "fuzz/support/fuzz_support.h"

namespace {

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) sy_fuzz::Fail(sqlite3_errmsg(db));
}

// A value of any storage class, picked by the input.
void BindAny(sqlite3_stmt* insert, int column, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            sqlite3_bind_null(insert, column);
            break;
        case 1:
            sqlite3_bind_int64(insert, column, in.ConsumeIntegralInRange<int64_t>(-3, 3));
            break;
        case 2:
            sqlite3_bind_int64(insert, column, in.ConsumeIntegral<int64_t>());
            break;
        case 3:
            sqlite3_bind_double(insert, column, in.ConsumeFloatingPoint<double>());
            break;
        case 4: {
            const std::string text = in.ConsumeRandomLengthString(24);
            sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const std::string blob = in.ConsumeRandomLengthString(8);
            sqlite3_bind_blob(insert, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

std::map<std::string, std::string> ReadAll(engine::SqlitePrefsStore& store) {
    std::map<std::string, std::string> values;
    for (const std::string& key : store.Keys()) {
        engine::IPrefsStore::Value value;
        if (!store.Get(key, value)) sy_fuzz::Fail("the key \"" + key + "\" is listed but does not read");
        std::string text = std::to_string(value.index()) + ":";
        if (const int* i = std::get_if<int>(&value))
            text += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            text += std::to_string(*f);
        else
            text += std::get<std::string>(value);
        values[key] = text;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    const std::string path = engine::DataFolder::File(engine::SqlitePrefsStore::kFileName);
    FuzzedDataProvider in(data, size);
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) sy_fuzz::Fail("cannot create " + path);
        // The table as the store makes it, without the type affinity a hand-made one might lack.
        Exec(db, in.ConsumeBool()
                     ? "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                       "WITHOUT ROWID"
                     : "CREATE TABLE prefs (key PRIMARY KEY NOT NULL, type NOT NULL, value) WITHOUT ROWID");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &insert, nullptr);
        for (int row = in.ConsumeIntegralInRange(0, 8); row > 0 && in.remaining_bytes() > 0; --row) {
            const std::string key = in.ConsumeRandomLengthString(12);
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (in.ConsumeBool())
                sqlite3_bind_int(insert, 2, in.ConsumeIntegralInRange(-1, 3));
            else
                BindAny(insert, 2, in);
            BindAny(insert, 3, in);
            sqlite3_step(insert);  // a NULL key or type is refused by the table, as it would be
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }

    std::map<std::string, std::string> first;
    {
        std::string error;
        std::unique_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::Open(path, error);
        if (!store) sy_fuzz::Fail("a store with odd rows does not open: " + error);
        first = ReadAll(*store);
    }
    {
        // What the file holds for the int rows, read without the store.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* ints = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE type = 0", -1, &ints, nullptr);
        while (sqlite3_step(ints) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(ints, 0));
            const std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(ints, 0)));
            const auto it = first.find(name);
            if (it != first.end() && it->second != "0:" + std::to_string(sqlite3_column_int64(ints, 1)))
                sy_fuzz::Fail("the int row \"" + name + "\" reads as " + it->second + ", the file holds " +
                              std::to_string(sqlite3_column_int64(ints, 1)));
        }
        sqlite3_finalize(ints);
        sqlite3_close(db);
    }
    {
        engine::LogCapture log;
        std::string error;
        std::unique_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::Open(path, error);
        if (!store) sy_fuzz::Fail("a repaired store does not open again: " + error);
        if (log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error) != 0)
            sy_fuzz::Fail("the second open repairs again: " + log.All().front());
        if (ReadAll(*store) != first) sy_fuzz::Fail("the second open reads other values");
    }
    return 0;
}
