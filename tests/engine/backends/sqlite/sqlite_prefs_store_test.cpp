#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <sqlite3.h>

#include "engine/backends/sqlite/sqlite_prefs_store.h"
#include "engine/core/log.h"
#include "engine/platform/write_faults.h"
#include "engine/prefs/prefs.h"
#include "support/bits.h"
#include "support/prefs_store_contract.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using engine::IPrefsStore;
using engine::LogCapture;
using engine::LogType;
using engine::SqlitePrefsStore;
using engine::WriteFaults;
using Value = IPrefsStore::Value;
using sy_test::PrefsStoreTest;

// Uses EXPECT because a fatal ASSERT needs a function returning void. A failed open is therefore
// recorded with the store's own error text and null still goes back to the caller.
std::unique_ptr<SqlitePrefsStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = SqlitePrefsStore::Open(path, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Runs the shared contract tests on this store, with its file in the temporary folder handed to
// the factory. The last argument names each instance after its case, so reports show "Sqlite" and
// not an index.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreTest,
    ::testing::Values(sy_test::StoreCase{"Sqlite",
                                         [](const sy_test::TempDir& d) -> std::shared_ptr<IPrefsStore> {
                                             return OpenOrFail(d.File("prefs.sqlite"));
                                         }}),
    [](const ::testing::TestParamInfo<sy_test::StoreCase>& p) { return std::string(p.param.name); });

TEST(SqlitePrefsStore, ValuesSurviveReopeningAndFlushLeavesNoLog) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
        auto store = OpenOrFail(path);
        store->Set("level", 3);
        store->Set("money", 12.75f);
        store->Set("nan", std::numeric_limits<float>::quiet_NaN());
        store->Set("-inf", -std::numeric_limits<float>::infinity());
        store->Flush();
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u)
            << "the checkpoint moved everything into the file";
        store->Set("after", std::string("flush"));
    }
    auto reopened = OpenOrFail(path);
    Value v;
    ASSERT_TRUE(reopened->Get("level", v));
    EXPECT_EQ(v, Value(3));
    ASSERT_TRUE(reopened->Get("money", v));
    EXPECT_EQ(v, Value(12.75f));
    ASSERT_TRUE(reopened->Get("after", v));
    EXPECT_EQ(v, Value(std::string("flush")));
    const std::vector<uint32_t> special = {sy_test::BitCast<uint32_t>(std::numeric_limits<float>::quiet_NaN()),
                                           sy_test::BitCast<uint32_t>(-std::numeric_limits<float>::infinity())};
    EXPECT_EQ(sy_test::FloatBits(*reopened, {"nan", "-inf"}), special);
}

TEST(SqlitePrefsStore, ACorruptFileIsKeptAsideAndAFreshStoreStarts) {
    sy_test::TempDir dir;
    const std::string garbage = "this is not a database, just some bytes\n";
    struct Case {
        const char* name;
        // Gets the full path of a file that does not exist yet and must leave a file there that
        // the store cannot use.
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"foreign table",
         [&](const std::string& p) {
             // A healthy database whose prefs table has a single column. It reads without error as
             // SQLite, so the store can reject it only by looking at the layout of the table.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"text", [&](const std::string& p) { dir.Write(std::filesystem::path(p).filename(), garbage); }},
        {"damaged pages",
         [&](const std::string& p) {
             {
                 // Values of 400 times 100 characters come to 40,000 bytes, well past the first
                 // 4096, so there are later pages to damage. The store must close before the bytes
                 // are edited, so that its data is in the main file and no open connection writes
                 // over the damage.
                 auto store = OpenOrFail(p);
                 for (int i = 0; i < 400; ++i)
                     store->Set("key" + std::to_string(i), std::string(100, 'x'));
                 store->Flush();
             }
             std::string bytes = dir.Read(std::filesystem::path(p).filename());
             // The first 4096 bytes hold the database header and stay intact, so the file still
             // passes for SQLite. Bytes 4096, 4103, 4110 and so on are overwritten, which shows up
             // only when the later content is examined.
             for (size_t i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(0xA5);
             dir.Write(std::filesystem::path(p).filename(), bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".sqlite");
        c.spoil(path);
        // Has to be read before the open below, which moves the file away and puts a new one at
        // the same path.
        const std::string before = dir.Read(std::filesystem::path(path).filename());
        LogCapture log;
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Keys().empty());
        // Shows that the replacement store accepts writes and does not merely look empty.
        store->Set("fresh", 1);
        // Each case has a file name of its own, so the number of the kept copy starts at 1 every
        // time.
        const std::string aside = path + ".corrupt-1";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_TRUE(dir.Read(std::filesystem::path(aside).filename()) == before) << "kept byte for byte";
        const auto errors = log.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos);
        EXPECT_NE(errors[0].find(aside), std::string::npos);
    }
}

TEST(SqlitePrefsStore, AStoreLockedByAnotherProgramIsLeftAlone) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // The temporary store is destroyed at the end of this statement, which gives up its connection
    // before the holder asks for the lock.
    OpenOrFail(path)->Set("level", 4);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In write-ahead mode BEGIN EXCLUSIVE alone still lets other connections read. Setting the
    // exclusive locking mode before the first access keeps them out entirely.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::string error;
    LogCapture log;
    EXPECT_EQ(SqlitePrefsStore::Open(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1")) << "a busy file is not a broken one";
    // Ending the transaction is not enough in exclusive locking mode, which holds the lock until
    // the connection closes. Both steps come before the reopen.
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    Value v;
    ASSERT_TRUE(OpenOrFail(path)->Get("level", v));
    EXPECT_EQ(v, Value(4));
}

// Another connection makes every write to the file fail, as a full disk does, until it is undone;
// works the same for root and other users, where a read-only file would not.
class FailingWrites {
public:
    explicit FailingWrites(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    // Closes the connection only. Triggers belong to the file and go on failing writes until Stop
    // drops them.
    ~FailingWrites() { sqlite3_close(db_); }
    // Triggers are stored in the file's schema, so those created over this connection also fire
    // for the store's own. RAISE(ABORT) undoes the statement and passes the text on as its error
    // message. The prefs table must exist already, and since the triggers run per row, a DELETE
    // that matches no row still succeeds.
    void Start() {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string sql = std::string("CREATE TRIGGER full_") + event + " BEFORE " + event +
                                    " ON prefs BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
            EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db_);
        }
    }
    // Uses the names Start built, such as full_INSERT, so the two lists of events must stay the
    // same. An open store can write again afterwards without being reopened.
    void Stop() {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            sqlite3_exec(db_, (std::string("DROP TRIGGER full_") + event).c_str(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
};

// Reads through Keys and Get, so a key that is listed but cannot be read counts as a failure. On a
// running store the map includes changes still waiting to be written; on a newly opened one it
// shows what the file holds.
std::map<std::string, Value> Contents(const IPrefsStore& store) {
    std::map<std::string, Value> out;
    for (const std::string& key : store.Keys()) {
        Value v;
        EXPECT_TRUE(store.Get(key, v)) << key;
        out[key] = v;
    }
    return out;
}

// Writes that fail are kept for reads in this run and written with the next write that works; a
// failure spell is logged once, and Flush says whether everything is written.
TEST(SqlitePrefsStore, FailedWritesAreKeptLoggedOnceAndRetried) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = OpenOrFail(path);
    store->Set("level", 3);
    store->Set("name", std::string("Ann"));
    FailingWrites disk(path);
    disk.Start();

    WriteFaults::Reset();
    LogCapture log;
    store->Set("level", 4);
    ASSERT_EQ(WriteFaults::Current().size(), 1u) << "the program learns of the failure";
    EXPECT_EQ(WriteFaults::Current()[0].file, path);
    EXPECT_NE(WriteFaults::Current()[0].reason.find("database or disk is full"), std::string::npos);
    store->Set("money", 1.5f);
    store->DeleteKey("name");
    store->Set("level", 5);
    EXPECT_FALSE(store->Flush());
    const std::map<std::string, Value> wanted = {{"level", 5}, {"money", 1.5f}};
    EXPECT_EQ(Contents(*store), wanted) << "this run reads what it wrote";
    EXPECT_FALSE(store->HasKey("name"));
    ASSERT_EQ(log.Count(LogType::Error), 1u) << "one failure spell, one error";
    EXPECT_NE(log.Messages(LogType::Error)[0].find("cannot write to " + path + ": database or disk is full"),
              std::string::npos)
        << log.Messages(LogType::Error)[0];
    {
        const std::map<std::string, Value> onDisk = {{"level", 3}, {"name", std::string("Ann")}};
        EXPECT_EQ(Contents(*OpenOrFail(path)), onDisk) << "the file holds the last writes that worked";
    }

    disk.Stop();
    store->Set("other", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(log.Contains("works again; 4 kept changes are saved"));
    EXPECT_FALSE(WriteFaults::Any()) << "nothing is left unsaved";
    const std::map<std::string, Value> all = {{"level", 5}, {"money", 1.5f}, {"other", 1}};
    EXPECT_EQ(Contents(*OpenOrFail(path)), all);

    // A new spell is logged again; a DeleteAll that fails hides every key until it is written.
    disk.Start();
    store->DeleteAll();
    store->Set("fresh", 2);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"fresh"});
    EXPECT_FALSE(store->HasKey("level"));
    disk.Stop();
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Contents(*OpenOrFail(path)), (std::map<std::string, Value>{{"fresh", 2}}));
    EXPECT_FALSE(WriteFaults::Any());
}

// Each key's type and value as text (bit-exact for floats: NaN and -0 included), for comparing.
std::map<std::string, std::string> Snapshot(const IPrefsStore& store) {
    std::map<std::string, std::string> out;
    for (const std::string& key : store.Keys()) {
        Value v;
        EXPECT_TRUE(store.Get(key, v)) << "listed but not readable: " << key;
        EXPECT_TRUE(store.HasKey(key)) << key;
        out[key] = std::string(engine::PrefsValueTypeName(v)) + ":" + engine::PrefsValueText(v);
    }
    return out;
}

// Another program's change to the store file, through its own connection.
void Outside(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Reads come from memory: after every kind of write (of this store, failed and retried, of another
// program) a read gives what a fresh store opened on the file would give, or, while writes fail,
// what was written last.
TEST(SqlitePrefsStore, EveryReadAfterAnyKindOfWriteSeesThatWrite) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    std::shared_ptr<SqlitePrefsStore> store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    store->SetOutsideChangeInterval(std::chrono::steady_clock::duration::zero());
    engine::Prefs::SetStore(store);
    struct Restore {
        ~Restore() { engine::Prefs::SetStore(nullptr); }
    } restore;
    FailingWrites disk(path);
    WriteFaults::Reset();
    LogCapture quiet;
    using Expected = std::map<std::string, std::string>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void()> write;
        Expected reads;
        bool onDisk;  // the file holds what reads give
    } steps[] = {
        {"set each type", [&] { store->Set("level", 3), store->Set("money", 1.5f), store->Set("name", std::string("Ann")); },
         {{"level", "int:3"}, {"money", "float:1.5"}, {"name", "string:Ann"}}, true},
        {"overwrite, another type, NaN and -0",
         [&] { store->Set("level", std::string("four")), store->Set("money", nan), store->Set("zero", -0.0f); },
         {{"level", "string:four"}, {"money", "float:nan"}, {"name", "string:Ann"}, {"zero", "float:-0"}}, true},
        {"delete a key and a missing one", [&] { store->DeleteKey("name"), store->DeleteKey("never"); },
         {{"level", "string:four"}, {"money", "float:nan"}, {"zero", "float:-0"}}, true},
        {"through Prefs", [&] { engine::Prefs::SetInt("level", 5), engine::Prefs::DeleteKey("zero"); },
         {{"level", "int:5"}, {"money", "float:nan"}}, true},
        {"another program sets, changes and deletes rows",
         [&] {
             Outside(path,
                     "INSERT INTO prefs VALUES ('coins', 0, 40);"
                     "UPDATE prefs SET type = 2, value = 'x' WHERE key = 'level';"
                     "DELETE FROM prefs WHERE key = 'money'");
         },
         {{"coins", "int:40"}, {"level", "string:x"}}, true},
        {"delete all", [&] { store->DeleteAll(); }, {}, true},
        {"writes that fail are read as written",
         [&] {
             store->Set("level", 6), store->Set("a", 1);
             disk.Start();
             store->Set("level", 7), store->Set("b", 2.5f), store->DeleteKey("a");
         },
         {{"b", "float:2.5"}, {"level", "int:7"}}, false},
        {"another program's change under waiting ones",
         [&] {
             disk.Stop();
             Outside(path, "INSERT OR REPLACE INTO prefs VALUES ('level', 0, 99), ('c', 0, 3)");
             disk.Start();
         },
         {{"b", "float:2.5"}, {"c", "int:3"}, {"level", "int:7"}}, false},
        {"a delete all that fails hides the other program's rows",
         [&] {
             store->DeleteAll(), store->Set("d", 4);
             disk.Stop();
             Outside(path, "INSERT INTO prefs VALUES ('e', 0, 5)");
             disk.Start();
         },
         {{"d", "int:4"}}, false},
        {"the retry writes them in one transaction", [&] { disk.Stop(), store->Set("f", 6); },
         {{"d", "int:4"}, {"f", "int:6"}}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(Snapshot(*store), step.reads);
        EXPECT_EQ(Snapshot(engine::Prefs::Store()), step.reads);
        Value v;
        EXPECT_FALSE(store->Get("never", v));
        EXPECT_FALSE(store->HasKey("never"));
        if (step.onDisk) {
            EXPECT_EQ(Snapshot(*OpenOrFail(path)), step.reads) << "the file";
        }
    }
}

// A store left alone with the default interval still sees another program's commit once it is due.
TEST(SqlitePrefsStore, AnotherProgramsCommitIsSeenWithinTheInterval) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = OpenOrFail(path);
    store->Set("level", 1);
    Outside(path, "UPDATE prefs SET value = 2 WHERE key = 'level'");
    std::this_thread::sleep_for(SqlitePrefsStore::kOutsideChangeInterval + std::chrono::milliseconds(20));
    Value v;
    ASSERT_TRUE(store->Get("level", v));
    EXPECT_EQ(v, Value(2));
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"level"});
}

// A store that can be read but not written (here its log cannot be made, as on a read-only or full
// disk) opens read-only: the progress in it is shown, changes live for this run only, and the
// program learns that nothing is saved. The file is left as it was.
TEST(SqlitePrefsStore, AStoreThatCannotBeWrittenIsReadOnlyAndSaysSo) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    OpenOrFail(path)->Set("level", 6);
    std::filesystem::create_directory(path + "-wal");
    WriteFaults::Reset();
    LogCapture log;
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->readOnly());
        Value v;
        ASSERT_TRUE(store->Get("level", v));
        EXPECT_EQ(v, Value(6)) << "progress is shown, not reset";
        ASSERT_EQ(WriteFaults::Current().size(), 1u);
        EXPECT_EQ(WriteFaults::Current()[0].file, path);
        EXPECT_NE(WriteFaults::Current()[0].reason.find("cannot be opened for writing"), std::string::npos)
            << WriteFaults::Current()[0].reason;
        EXPECT_TRUE(log.Contains("cannot be opened for writing"));

        store->Set("level", 7);
        ASSERT_TRUE(store->Get("level", v));
        EXPECT_EQ(v, Value(7));
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(WriteFaults::Failing());
    }
    std::filesystem::remove(path + "-wal");
    Value v;
    auto reopened = OpenOrFail(path);
    EXPECT_FALSE(reopened->readOnly());
    ASSERT_TRUE(reopened->Get("level", v));
    EXPECT_EQ(v, Value(6));
    WriteFaults::Reset();
}

// Changes still failing when the store closes are named as lost rather than dropped silently.
TEST(SqlitePrefsStore, ChangesThatCannotBeWrittenByTheEndAreReportedLost) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = OpenOrFail(path);
    store->Set("level", 3);
    FailingWrites disk(path);
    disk.Start();
    LogCapture log;
    store->Set("level", 4);
    // Destroying the store is its last chance to write, so it has to happen while the triggers are
    // in place and the capture is listening.
    store.reset();
    EXPECT_TRUE(log.Contains("1 change could not be written to " + path + " and is lost"))
        << log.All().back();
    disk.Stop();
    Value v;
    ASSERT_TRUE(OpenOrFail(path)->Get("level", v));
    EXPECT_EQ(v, Value(3));
}

// The prefs command exits 1 when its write did not reach the file, and the file keeps its value.
// Here rather than with the command's other tests because failing the writes needs SQLite.
TEST(SqlitePrefsStore, ThePrefsCommandFailsWhenItsWriteFails) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string dataDir = " --data-dir '" + dir.path() + "'";
    // This first command also creates the file and its prefs table, without which Start could not
    // add its triggers.
    ASSERT_EQ(sy_test::RunStorageYard("prefs set level int 5" + dataDir).code, 0);
    FailingWrites disk(path);
    disk.Start();
    // The cases overwrite a stored key, add a new one and delete one, so the insert, update and
    // delete paths of the command are all made to fail.
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"prefs set level int 6", "'level' was not written to "},
        {"prefs set money float 1.5", "'money' was not written to "},
        {"prefs delete level", "'level' was not deleted from "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(c.args + dataDir);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("database or disk is full"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.says) + path), std::string::npos) << r.out;
    }
    disk.Stop();
    const sy_test::ProgramResult list = sy_test::RunStorageYard("prefs list" + dataDir);
    // Comparing the whole output shows both that level kept 5 and that money was not added.
    EXPECT_EQ(list.out, "level\tint\t5\n");
}

TEST(SqlitePrefsStore, AStoreThatCannotBeOpenedFallsBackToMemoryWithAnError) {
    sy_test::TempDir dir;
    const std::string path = dir.File("missing-folder/prefs.sqlite");
    std::string error;
    EXPECT_EQ(SqlitePrefsStore::Open(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;

    LogCapture log;
    WriteFaults::Reset();
    EXPECT_FALSE(engine::UseSqlitePrefs(path));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    engine::Prefs::SetInt("level", 2);
    EXPECT_EQ(engine::Prefs::GetInt("level"), 2);
    engine::Prefs::SetStore(nullptr);
    ASSERT_EQ(WriteFaults::Current().size(), 1u) << "preferences in memory are not saved";
    EXPECT_EQ(WriteFaults::Current()[0].file, path);
    WriteFaults::Reset();
}

std::string LevelOf(const sy_test::ProgramResult& run) {
    const size_t at = run.out.find("\"level\":");
    return at == std::string::npos ? "none" : run.out.substr(at + 8, run.out.find(',', at) - at - 8);
}

// A run whose writes fail plays on, shows the progress it read, and exits 1 naming the data folder and
// the reason; the file keeps what was saved before, and the next run with a working disk carries on
// from there.
TEST(SqlitePrefsStore, ARunWhoseWritesFailExitsOneAndLosesNothingSavedBefore) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string dataDir = " --data-dir '" + dir.path() + "'";
    const std::string play = "--headless --autoplay --levels 1 --seed 7" + dataDir;
    ASSERT_EQ(sy_test::RunStorageYard("prefs set level int 6" + dataDir).code, 0);
    const struct {
        const char* what;
        std::function<void()> start, stop;
        const char* reason;
    } cases[] = {
        {"writes fail (a full disk)", nullptr, nullptr, "prefs.sqlite: database or disk is full"},
        {"no log can be made (a read-only disk)",
         [&] { std::filesystem::create_directory(path + "-wal"); },
         [&] { std::filesystem::remove(path + "-wal"); }, "prefs.sqlite: cannot be opened for writing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            FailingWrites disk(path);
            if (c.start)
                c.start();
            else
                disk.Start();
            const sy_test::ProgramResult run = sy_test::RunStorageYard(play);
            EXPECT_EQ(run.code, 1) << run.out;
            EXPECT_EQ(LevelOf(run), "7") << "the run played on from the stored level";
            EXPECT_NE(run.out.find("storage-yard: progress could not be saved in the data folder " + dir.path()),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
            const sy_test::ProgramResult list = sy_test::RunStorageYard("prefs get level" + dataDir);
            EXPECT_EQ(list.code, 0) << list.out;
            EXPECT_NE(list.out.find("6\n"), std::string::npos) << "the store still reads: " << list.out;
            const sy_test::ProgramResult set = sy_test::RunStorageYard("prefs set level int 9" + dataDir);
            EXPECT_EQ(set.code, 1) << set.out;
            if (c.stop)
                c.stop();
            else
                disk.Stop();
        }
        const sy_test::ProgramResult again = sy_test::RunStorageYard(play);
        EXPECT_EQ(again.code, 0) << again.out;
        EXPECT_EQ(LevelOf(again), "7");
        ASSERT_EQ(sy_test::RunStorageYard("prefs set level int 6" + dataDir).code, 0);
    }
}

// A child process writes in a loop and reports each write that returned; it is killed at a random
// moment. Every reported write must be in the reopened store.
void KillMidWrites(const std::string& path, std::mt19937& rng, int& last) {
    // The pipe has to exist before the fork so that both processes hold its ends.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::string error;
        auto store = SqlitePrefsStore::Open(path, error);
        // The child is a copy of the test process, so it leaves through _exit, which skips test
        // reporting and static destructors. Codes 3 and 4 tell a failed open from a failed report.
        if (!store) _exit(3);
        for (int i = 0;; ++i) {
            store->Set("counter", i);
            // The names repeat after 50 rounds, so the child both inserts and overwrites. Round
            // 53, for example, writes key3 with 64 times 'b', since 53 % 26 is 1.
            store->Set("key" + std::to_string(i % 50), std::string(64, static_cast<char>('a' + i % 26)));
            // Sent after both Set calls have returned, so a number in the pipe vouches for both. A
            // write this small to a pipe is atomic, so the parent cannot receive half a number.
            if (write(report[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // Without this the parent would hold a write end itself, and the read loop below would wait
    // forever instead of reaching the end of the pipe.
    close(report[1]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that its file locks are released before the store
    // is reopened.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
    int value = 0;
    last = -1;
    // What the child sent before it died stays readable in the pipe. The loop drains it and keeps
    // the final number, or -1 if there was none.
    while (read(report[0], &value, sizeof value) == sizeof value)
        last = value;
    close(report[0]);

    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    Value counter;
    if (last < 0) return;  // killed before the first write returned
    ASSERT_TRUE(store->Get("counter", counter));
    // The write after the last report may also have landed.
    EXPECT_GE(std::get<int>(counter), last);
    EXPECT_LE(std::get<int>(counter), last + 1);
    // A last report of 7 promises key0 to key7; from 49 on, all 50 names must be there.
    for (int k = 0; k <= std::min(last, 49); ++k)
        EXPECT_TRUE(store->HasKey("key" + std::to_string(k)));
    // The next iteration uses the same file, and leftover keys would satisfy its checks without
    // having been written by its own child.
    store->DeleteAll();
}

TEST(SqlitePrefsStore, CommittedWritesSurviveTheProcessBeingKilled) {
    sy_test::TempDir dir;
    // A fixed seed repeats the same series of delays on each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 rng(20261223);
    const char* longRun = std::getenv("SY_LONG_DURABILITY");
    const int iterations = longRun && *longRun ? 200 : 4;
    int writesSeen = 0;
    for (int i = 0; i < iterations; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        int last = -1;
        KillMidWrites(dir.File("prefs.sqlite"), rng, last);
        // A fatal assertion inside the helper returns from the helper alone, so the loop has to
        // stop itself.
        if (HasFatalFailure()) return;
        // Rounds count from 0, so a last report of 7 means 8 reported rounds and -1 adds nothing.
        writesSeen += last + 1;
    }
    EXPECT_GT(writesSeen, 0) << "the child was always killed before its first write";
}

}  // namespace

namespace {

// Rows written by something else than this store: another version, a hand edit, a broken tool.
void InsertRaw(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace

// Rows that no read can use are repaired when the store opens, each with a warning naming it:
// rewritten when the value holds the row's type exactly, removed otherwise (its key then reads as
// absent and its owner's default holds). Sound rows are left as they are.
TEST(SqlitePrefsStore, UnreadableRowsAreRepairedAtOpenWithAWarning) {
    const struct {
        const char* key;
        const char* row;  // "type, value" as SQL
        std::optional<Value> after;
        const char* warning;  // empty: none
    } cases[] = {
        {"unknownType", "7, 5", std::nullopt, "(type 7, integer value '5') cannot be read; repaired: removed"},
        {"textType", "'int', 5", std::nullopt, "(type int, integer value '5') cannot be read; repaired: removed"},
        {"intHoldingText", "0, 'abc'", std::nullopt, "(type 0, text value 'abc') cannot be read; repaired: removed"},
        {"intHoldingDigits", "0, '12'", Value(12), "(type 0, text value '12') cannot be read; repaired: rewritten as the int"},
        {"intHoldingWholeReal", "0, 5.0", Value(5), "(type 0, real value '5.0') cannot be read; repaired: rewritten"},
        {"intHoldingFraction", "0, 5.5", std::nullopt, "(type 0, real value '5.5') cannot be read; repaired: removed"},
        {"intHoldingNull", "0, NULL", std::nullopt, "(type 0, null value '') cannot be read; repaired: removed"},
        {"intBeyondInt32", "0, 5000000000", std::nullopt, "(type 0, integer value '5000000000') cannot be read; repaired: removed"},
        {"intBelowInt32", "0, -2147483649", std::nullopt, "(type 0, integer value '-2147483649') cannot be read; repaired: removed"},
        {"intAtInt32Ends", "0, -2147483648", Value(-2147483647 - 1), ""},
        {"floatHoldingText", "1, '2.5'", Value(2.5f), "(type 1, text value '2.5') cannot be read; repaired: rewritten as the float"},
        {"floatHoldingWords", "1, 'much'", std::nullopt, "(type 1, text value 'much') cannot be read; repaired: removed"},
        // A finite number that a float cannot hold would read as an infinity.
        {"floatBeyondFloat", "1, 1e300", std::nullopt, "(type 1, real value '1.0e+300') cannot be read; repaired: removed"},
        {"floatBelowFloat", "1, -3.4028236e38", std::nullopt, "(type 1, real value '-3.4028236e+38') cannot be read; repaired: removed"},
        {"floatTextBeyondFloat", "1, '1e39'", std::nullopt, "(type 1, text value '1e39') cannot be read; repaired: removed"},
        {"floatAtFloatMax", "1, 3.4028235e38", Value(std::numeric_limits<float>::max()), ""},
        {"soundInfinity", "1, -9e999", Value(-std::numeric_limits<float>::infinity()), ""},
        {"stringHoldingInt", "2, 42", Value(std::string("42")), "(type 2, integer value '42') cannot be read; repaired: rewritten as the string"},
        {"soundInt", "0, 3", Value(3), ""},
        {"soundFloat", "1, 0.5", Value(0.5f), ""},
        {"soundNaN", "1, NULL", std::nullopt, ""},
        {"soundString", "2, 'Ann'", Value(std::string("Ann")), ""},
    };
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    OpenOrFail(path)->Set("created", 1);
    std::string sql;
    for (const auto& c : cases)
        sql += std::string("INSERT INTO prefs (key, type, value) VALUES ('") + c.key + "', " + c.row + ");";
    InsertRaw(path, sql);

    LogCapture log;
    {
        auto store = OpenOrFail(path);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            Value v;
            if (std::string(c.key) == "soundNaN") {
                ASSERT_TRUE(store->Get(c.key, v));
                EXPECT_TRUE(std::isnan(std::get<float>(v)));
            } else if (c.after) {
                ASSERT_TRUE(store->Get(c.key, v));
                EXPECT_EQ(v, *c.after);
            } else {
                EXPECT_FALSE(store->HasKey(c.key));
            }
            const std::string named = std::string("the row \"") + c.key + "\" in " + path + " ";
            bool warned = false;
            for (const std::string& w : log.Messages(LogType::Warning))
                if (w.find(named) != std::string::npos) {
                    warned = true;
                    EXPECT_NE(w.find(c.warning), std::string::npos) << w;
                    EXPECT_TRUE(*c.warning) << "a sound row is left alone: " << w;
                }
            EXPECT_EQ(warned, *c.warning != '\0');
        }
    }
    // The repairs are in the file: a second open finds nothing to repair.
    log.Clear();
    auto again = OpenOrFail(path);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    Value v;
    ASSERT_TRUE(again->Get("intHoldingDigits", v));
    EXPECT_EQ(v, Value(12));
}

// A float row that another program makes too large for a float while the store is open reads as
// absent, as the repair at open would have left it, and not as an infinity.
TEST(SqlitePrefsStore, AFloatRowBeyondTheFloatRangeWrittenMeanwhileReadsAsAbsent) {
    sy_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = OpenOrFail(path);
    store->SetOutsideChangeInterval(std::chrono::steady_clock::duration::zero());
    store->Set("volume", 0.5f);
    store->Set("far", 1.0f);
    InsertRaw(path, "UPDATE prefs SET value = -1e300 WHERE key = 'volume';"
                    " UPDATE prefs SET value = 9e999 WHERE key = 'far'");
    Value v;
    EXPECT_FALSE(store->Get("volume", v));
    ASSERT_TRUE(store->Get("far", v));
    EXPECT_EQ(v, Value(std::numeric_limits<float>::infinity()));
}

namespace {

// Counts the syncs SQLite asks of the files it opens while it is alive, by standing in as the
// default VFS and passing everything to the real one, with each file's sync method wrapped.
class SyncCounter {
public:
    SyncCounter() {
        current_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "sy-sync-counter";
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        current_ = nullptr;
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int syncs() const { return syncs_; }

private:
    struct Wrapped {
        const sqlite3_io_methods* real = nullptr;
        sqlite3_io_methods counting{};
    };

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        SyncCounter& self = *current_;
        const int rc = self.real_->xOpen(self.real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        for (Wrapped& w : self.wrapped_) {
            if (!w.real) {
                w.real = file->pMethods;
                w.counting = *file->pMethods;
                w.counting.xSync = &Sync;
            }
            if (w.real == file->pMethods) {
                file->pMethods = &w.counting;
                return rc;
            }
        }
        ADD_FAILURE() << "more kinds of files than the counter wraps";
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) {
        SyncCounter& self = *current_;
        ++self.syncs_;
        for (const Wrapped& w : self.wrapped_)
            if (&w.counting == file->pMethods) return w.real->xSync(file, flags);
        return SQLITE_IOERR_FSYNC;
    }

    static inline SyncCounter* current_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Wrapped wrapped_[4];
    int syncs_ = 0;
};

}  // namespace

// A store made in a fresh folder does not wait for the disk (it holds nothing to lose yet), while a
// store that holds preferences keeps every sync; and once made, committed writes reach the disk at
// a flush as they always did.
TEST(SqlitePrefsStore, AFreshStoreIsMadeWithoutSyncsAndItsWritesSyncAsBefore) {
    struct Case {
        const char* what;
        bool holdsPreferences;  // an older store in the rollback journal mode, with a row
    };
    for (const Case c : {Case{"a fresh folder", false}, Case{"a store with a row", true}}) {
        SCOPED_TRACE(c.what);
        sy_test::TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        if (c.holdsPreferences)
            InsertRaw(path,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                      "INSERT INTO prefs VALUES ('level', 0, 4)");
        SyncCounter counter;
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        if (c.holdsPreferences)
            EXPECT_GT(counter.syncs(), 0) << "a store holding preferences was changed without syncs";
        else
            EXPECT_EQ(counter.syncs(), 0) << "making the store waited for the disk";
        const int afterOpen = counter.syncs();
        store->Set("money", 12.5f);
        ASSERT_TRUE(store->Flush());
        EXPECT_GT(counter.syncs(), afterOpen) << "the flush's checkpoint did not sync";
        store.reset();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* mode = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
        sqlite3_finalize(mode);
        sqlite3_close(db);
        auto reopened = OpenOrFail(path);
        Value v;
        ASSERT_TRUE(reopened->Get("money", v));
        EXPECT_EQ(v, Value(12.5f));
    }
}
