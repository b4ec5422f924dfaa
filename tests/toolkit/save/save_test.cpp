/*
 * Checks how a reflected record is saved to a JSON file and loaded again, including what happens
 * when the file is missing, broken, unwritable or outside the data folder. Most tests create a
 * record by name, save or load it inside a temporary data folder, then compare the file's text,
 * the log and the record's own counters. Others call SerializationManager directly with a path to
 * check how an existing file is treated. The data folder and the list of write faults are shared
 * by the whole process, so tests set or empty them around their work. The last test kills a saving
 * child process to show that a file is never left half written.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/write_faults.h"
#include "support/child_processes.h"
#include "support/deep_json.h"
#include "support/temp_dir.h"
#include "toolkit/core/save/save_data.h"

namespace save_test {

namespace Save = DrovaneTools::Core::Save;

// An element type for the record's list, which makes the saved JSON hold nested objects.
struct Entry {
    std::string name;
    float amount = 0;
    static void Reflect(engine::TypeBuilder<Entry>& t) {
        t.Field("name", &Entry::name).Field("amount", &Entry::amount);
    }
};

// The record under test, which also notes how it is called. The counter and the hook list are left
// out of Reflect, so they are neither saved nor overwritten by a load.
class Record : public Save::SaveData<Record> {
public:
    int level = 1;
    std::string title = "start";
    std::vector<Entry> entries;
    std::vector<int> block;
    int resets = 0;
    std::vector<std::string> hooks;
    // Only counts the call and leaves the fields alone, so a test can still see whether a failed
    // load changed one of them.
    void ResetData() override { ++resets; }
    void OnBeforeSave() override { hooks.push_back("beforeSave"); }
    void OnAfterSave() override { hooks.push_back("afterSave"); }
    void OnBeforeLoad() override { hooks.push_back("beforeLoad"); }
    void OnAfterLoad() override { hooks.push_back("afterLoad"); }
    // The order of these fields is the order of the members in the saved text, which the tests
    // compare literally.
    static void Reflect(engine::TypeBuilder<Record>& t) {
        t.Field("level", &Record::level)
            .Field("title", &Record::title)
            .Field("entries", &Record::entries)
            .Field("block", &Record::block);
    }
};

}  // namespace save_test

SY_REGISTER_TYPE(save_test::Record);

namespace {

using engine::LogCapture;
using engine::LogType;
using save_test::Record;
namespace Save = DrovaneTools::Core::Save;
using Mode = Save::SerializationManager::ExistingFileResolveMode;

class SaveFileTest : public ::testing::Test {
protected:
    SaveFileTest() { engine::DataFolder::Set(dir.path()); }
    // Runs before the member dir is destroyed, so the data folder no longer points at the
    // temporary folder when that goes away.
    ~SaveFileTest() override { engine::DataFolder::Set("."); }
    sy_test::TempDir dir;
};

TEST_F(SaveFileTest, ARecordIsOneCompactJsonFileNamedAfterIt) {
    auto bank = Record::Create("bank");
    EXPECT_EQ(bank->saveFileConfig.GetFilePath(), dir.File("bank.save"));
    bank->level = 4;
    bank->entries = {{"coin", 2.5f}};
    ASSERT_TRUE(bank->Save());
    EXPECT_EQ(dir.Read("bank.save"),
              R"({"level":4,"title":"start","entries":[{"name":"coin","amount":2.5}],"block":[]})");
    EXPECT_EQ(bank->hooks, (std::vector<std::string>{"beforeSave", "afterSave"}));

    auto again = Record::Create("bank");
    again->title = "kept";
    // The file lacks "title" and has a member the record doesn't know. Loading must accept both,
    // so that files from older and newer builds stay readable.
    dir.Write("bank.save", R"({"level":9,"unknownFromANewerBuild":1})");
    ASSERT_TRUE(again->Load());
    EXPECT_EQ(again->level, 9);
    EXPECT_EQ(again->title, "kept") << "a field missing from the file keeps its value";
    EXPECT_EQ(again->resets, 0);
    EXPECT_EQ(again->hooks, (std::vector<std::string>{"beforeLoad", "afterLoad"}));

    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file is left";
}

TEST_F(SaveFileTest, AMissingFileWarnsOnceAndResets) {
    auto record = Record::Create("absent");
    LogCapture log;
    // A missing file is an expected case: Load returns false and resets the record, but logs a
    // warning and no error.
    EXPECT_FALSE(record->Load());
    EXPECT_EQ(record->resets, 1);
    EXPECT_EQ(log.Messages(LogType::Warning),
              std::vector<std::string>{"[Save] Error, can not load from path " + dir.File("absent.save") +
                                       ", file does not exist"});
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(SaveFileTest, ACorruptFileIsAnErrorThatChangesNothingAndKeepsTheFile) {
    // Each row fails for another reason. In the second one "level" is valid and comes before the
    // bad "title", so it would show up in the record if fields were applied one by one. 1e400 is
    // beyond the largest double, about 1.8e308.
    const struct {
        const char* what;
        std::string content;
        const char* why;  // in the warning; empty: not checked
    } cases[] = {
        {"not JSON", R"({"level": 3,)", "not valid JSON"},
        {"wrong field type", R"({"level": 3, "title": 5})", ""},
        {"not an object", R"([1, 2])", ""},
        {"nested 100,000 deep", sy_test::DeepJson(100000), "nested deeper than 256 levels"},
        {"number beyond double range", R"({"level": 2, "title": 1e400})", "number overflow"},
        {"a field twice", R"({"level": 2, "level": 3})", "the member \"level\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Write("broken.save", c.content);
        auto record = Record::Create("broken");
        LogCapture log;
        EXPECT_FALSE(record->Load());
        // 1 is the value of a new record, and none of the rows contains it as a level.
        EXPECT_EQ(record->level, 1) << "nothing of a broken file is applied";
        EXPECT_EQ(record->resets, 1);
        EXPECT_EQ(log.Messages(LogType::Error),
                  std::vector<std::string>{"[Save] Error, fail to load file at " + path});
        if (*c.why) {
            EXPECT_TRUE(log.Contains(c.why)) << c.why;
        }
        EXPECT_EQ(dir.Read("broken.save"), c.content);
        EXPECT_EQ(dir.Read("broken.save.corrupt-1"), c.content) << "a copy survives the next save";
        // Frees the number 1, so that the next row's copy gets the same name.
        std::filesystem::remove(dir.File("broken.save.corrupt-1"));
    }
}

TEST_F(SaveFileTest, AFileThatFailsAgainUnchangedIsCopiedAsideOnce) {
    dir.Write("broken.save", R"({"level": 3,)");
    // Each round loads the same bytes with a new record, so the existing copy has to be recognised
    // from what is on disk. Every load still names the copy in the log.
    for (int load = 0; load < 3; ++load) {
        LogCapture log;
        EXPECT_FALSE(Record::Create("broken")->Load());
        EXPECT_TRUE(log.Contains("a copy of the file is kept as " + dir.File("broken.save.corrupt-1")))
            << "load " << load;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("broken.save.corrupt-2")));

    // Other broken bytes are kept too, beside the first copy.
    dir.Write("broken.save", R"([1, 2])");
    // Loaded twice again: the first load adds copy 2, and the second must find it although copy 1
    // holds other bytes.
    EXPECT_FALSE(Record::Create("broken")->Load());
    EXPECT_FALSE(Record::Create("broken")->Load());
    EXPECT_EQ(dir.Read("broken.save.corrupt-1"), R"({"level": 3,)");
    EXPECT_EQ(dir.Read("broken.save.corrupt-2"), "[1, 2]");
    EXPECT_FALSE(std::filesystem::exists(dir.File("broken.save.corrupt-3")));
}

TEST_F(SaveFileTest, IterationNamesAndIncrementMode) {
    // Iterations 0 and 1 both mean the plain name; from 2 on, a counter padded to four digits is
    // added.
    EXPECT_EQ(Save::FileConfiguration::GetFileIterationName("mySave", 0), "mySave");
    EXPECT_EQ(Save::FileConfiguration::GetFileIterationName("mySave", 1), "mySave");
    EXPECT_EQ(Save::FileConfiguration::GetFileIterationName("mySave", 2), "mySave_0002");
    EXPECT_EQ(Save::FileConfiguration::GetFileIterationName("mySave", 12), "mySave_0012");

    Record record;
    const std::string a = dir.File("a.save");
    // Nothing exists at the path yet, so the first save uses it as given. The next two find it
    // taken and move on to _0001 and _0002.
    ASSERT_TRUE(Save::SerializationManager::SaveToJson(record, a, Mode::Increment));
    EXPECT_TRUE(std::filesystem::exists(a));
    record.level = 2;
    ASSERT_TRUE(Save::SerializationManager::SaveToJson(record, a, Mode::Increment));
    record.level = 3;
    ASSERT_TRUE(Save::SerializationManager::SaveToJson(record, a, Mode::Increment));
    // The first ten characters are just enough to include the one-digit level, which tells the
    // three saves apart.
    EXPECT_EQ(dir.Read("a.save").substr(0, 10), R"({"level":1)");
    EXPECT_EQ(dir.Read("a_0001.save").substr(0, 10), R"({"level":2)");
    EXPECT_EQ(dir.Read("a_0002.save").substr(0, 10), R"({"level":3)");

    // The thousandth candidate is used whatever it holds, with a line in the log.
    for (int n = 3; n < 1000; ++n)
        dir.Write(Save::FileConfiguration::GetFileIterationName("a", n) + ".save", "{}");
    // Spelled out because GetFileIterationName gives plain "a" for 1, while ResolveIncrement
    // starts counting at _0001.
    dir.Write("a_0001.save", "{}");
    {
        LogCapture log;
        // The numbers 1 to 999 are all taken now, so the search ends at 1000.
        EXPECT_EQ(Save::SerializationManager::ResolveIncrement(a), dir.File("a_1000.save"));
        EXPECT_EQ(log.Messages(LogType::Message),
                  std::vector<std::string>{"count OUT, more than 1000 file with same user name"});
    }

    // A number in a folder name is not the file's counter.
    const std::string nested = dir.Write("run_1234x/b.save", "{}");
    // The "_1234" belongs to the folder and must stay untouched; the file's own counter starts at
    // 1.
    EXPECT_EQ(Save::SerializationManager::ResolveIncrement(nested), dir.File("run_1234x/b_0001.save"));
}

// Names relative to the data folder may not lead out of it; nothing outside is written, read or
// deleted. The data folder is a sub-folder here, so an escape would land inside the test's folder.
TEST_F(SaveFileTest, NamesThatLeaveTheDataFolderAreRefused) {
    engine::DataFolder::Set(dir.File("data"));
    const std::string outside = dir.Write("outside/x.save", R"({"level": 9})");
    // The rows try a leading "..", an absolute path, a path that enters a folder and then climbs
    // two levels, an empty name, and the same kinds of escape through the folder setting. Five
    // characters are cut from the absolute path because ".save" is added to the name again.
    const struct {
        std::string directory;
        std::string name;
        const char* error;
    } cases[] = {
        {"", "../outside/x", "the save name \"../outside/x.save\" is not a file name inside the data folder"},
        {"", outside.substr(0, outside.size() - 5), "is not a file name inside the data folder"},
        {"", "a/../../outside/x", "is not a file name inside the data folder"},
        {"", "", "is not a file name inside the data folder"},
        {"../outside", "x", "the save folder \"../outside\" is not a folder inside the data folder"},
        {dir.File("outside"), "x", "is not a folder inside the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory + " | " + c.name);
        auto record = Record::Create(c.name);
        record->saveFileConfig.directory = c.directory;
        // Differs from both the default 1 and the 9 in the outside file, so a reset to defaults or
        // a read would be noticed.
        record->level = 4;
        LogCapture log;
        EXPECT_FALSE(record->Save());
        EXPECT_FALSE(record->Load());
        EXPECT_EQ(record->level, 4) << "nothing is read from outside";
        // Only the refused Load resets the record; the refused Save before it doesn't.
        EXPECT_EQ(record->resets, 1);
        record->DeleteFile();
        // One error each for Save, Load and DeleteFile.
        EXPECT_EQ(log.Count(LogType::Error), 3u);
        EXPECT_TRUE(log.Contains(c.error)) << log.All().front();
        EXPECT_EQ(dir.Read("outside/x.save"), R"({"level": 9})");
    }
    // Sub-folders inside the data folder are fine.
    auto inside = Record::Create("slots/one");
    // The folder setting and the folder inside the name are joined, and the trailing slash doesn't
    // get in the way: the result is profiles/slots/one.save.
    inside->saveFileConfig.directory = "profiles/";
    EXPECT_TRUE(inside->Save());
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/profiles/slots/one.save")));
    EXPECT_TRUE(inside->Load());
}

TEST_F(SaveFileTest, ReplaceAndIgnoreModesAndFolders) {
    Record record;
    record.level = 5;
    const std::string path = dir.File("deep/er/r.save");
    ASSERT_TRUE(Save::SerializationManager::SaveToJson(record, path, Mode::Replace)) << "folders are created";
    record.level = 6;
    // Ignore reports false when the file exists and leaves the old content, level 5, in place.
    EXPECT_FALSE(Save::SerializationManager::SaveToJson(record, path, Mode::Ignore));
    EXPECT_EQ(dir.Read("deep/er/r.save").substr(0, 10), R"({"level":5)");
    ASSERT_TRUE(Save::SerializationManager::SaveToJson(record, path, Mode::Replace));
    EXPECT_EQ(dir.Read("deep/er/r.save").substr(0, 10), R"({"level":6)");

    auto full = Record::Create("x");
    // FullPath takes the folder as it stands, while the relative mode below puts it under the data
    // folder. Only the paths are computed here; nothing is saved.
    full->saveFileConfig.directoryMode = Save::DirectoryMode::FullPath;
    full->saveFileConfig.directory = dir.File("elsewhere");
    EXPECT_EQ(full->saveFileConfig.GetFilePath(), dir.File("elsewhere/x.save"));
    full->saveFileConfig.directoryMode = Save::DirectoryMode::RelativeToPersistentDataPath;
    full->saveFileConfig.directory = "slots";
    EXPECT_EQ(full->saveFileConfig.GetFilePath(), dir.File("slots/x.save"));
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    auto record = Record::Create("slot");
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(dir.File("slot.save/inside"));
    // The list of faults is shared, so it is emptied first; the single entry expected below then
    // belongs to this save.
    engine::WriteFaults::Reset();
    LogCapture log;
    EXPECT_FALSE(record->Save());
    ASSERT_EQ(engine::WriteFaults::Current().size(), 1u) << "the run learns that this save is not on disk";
    EXPECT_EQ(engine::WriteFaults::Current()[0].file, dir.File("slot.save"));
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves its ending open.
    EXPECT_EQ(log.Messages(LogType::Error)[0].rfind(
                  "[Save] Error, fail to save file at " + dir.File("slot.save"), 0),
              0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("slot.save/inside")));

    log.Clear();
    // Deleting fails as well, because the folder in the file's place is not empty.
    record->DeleteFile();
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"[Save] Error deleting the file at " + dir.File("slot.save")});
    std::filesystem::remove_all(dir.File("slot.save"));
    ASSERT_TRUE(record->Save());
    EXPECT_FALSE(engine::WriteFaults::Any()) << "the next save put the whole record on disk";
    record->DeleteFile();
    EXPECT_FALSE(std::filesystem::exists(dir.File("slot.save")));
}

// A save of an unchanged record writes nothing; a changed one, or one whose last save failed, is
// written as Save writes it.
TEST_F(SaveFileTest, SaveIfChangedWritesOnlyWhatChanged) {
    using Result = Record::SaveResult;
    auto record = Record::Create("slot");
    // Passed to SaveIfChanged on each step as the text of the last successful save. The caller
    // owns it, and the comparison is made against this text and not against the file.
    std::string last;
    // The steps build on each other, so their order matters: each one starts from the record, the
    // file and the text that the previous one left.
    const struct {
        const char* what;
        std::function<void()> before;
        Result result;
        const char* file;  // what the file holds afterwards; null: no file
    } steps[] = {
        {"the first save", [] {}, Result::Saved, R"({"level":1,"title":"start","entries":[],"block":[]})"},
        {"unchanged: the removed file is not written again",
         [&] { std::filesystem::remove(dir.File("slot.save")); }, Result::Unchanged, nullptr},
        {"a changed field", [&] { record->level = 2; }, Result::Saved,
         R"({"level":2,"title":"start","entries":[],"block":[]})"},
        {"a changed element", [&] { record->entries = {{"coin", 1}}; }, Result::Saved,
         R"({"level":2,"title":"start","entries":[{"name":"coin","amount":1.0}],"block":[]})"},
        {"a write that fails", [&] {
             record->level = 3;
             std::filesystem::remove(dir.File("slot.save"));
             // A non-empty folder in the file's place makes the write fail, while the changed
             // level makes sure that a write is attempted.
             std::filesystem::create_directories(dir.File("slot.save/x"));
         },
         Result::Failed, nullptr},
        {"the same record once the write works",
         [&] { std::filesystem::remove_all(dir.File("slot.save")); }, Result::Saved,
         R"({"level":3,"title":"start","entries":[{"name":"coin","amount":1.0}],"block":[]})"},
    };
    LogCapture quiet;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        record->hooks.clear();
        // The last step changes nothing in the record yet expects Saved. That holds only if the
        // failed step before it didn't store its text in last.
        EXPECT_EQ(record->SaveIfChanged(last), step.result);
        // Both hooks run even when nothing is written or the write fails.
        EXPECT_EQ(record->hooks, (std::vector<std::string>{"beforeSave", "afterSave"}));
        if (step.file) {
            EXPECT_EQ(dir.Read("slot.save"), step.file);
            EXPECT_EQ(last, step.file);
        } else {
            // Asks for a regular file because after the failing step a folder stands under this
            // name.
            EXPECT_FALSE(std::filesystem::is_regular_file(dir.File("slot.save")));
        }
    }
    // The failing step may report to the shared list of faults, so it is emptied for the tests
    // that follow.
    engine::WriteFaults::Reset();
}

// A child saves records whose every element is the record's number, and is killed at a random
// moment: the file must always hold one whole record.
TEST_F(SaveFileTest, ASaveKilledMidwayLeavesTheOldOrTheNewRecord) {
    SY_SKIP_WITHOUT_CHILD_PROCESSES();
    // The fixed seed repeats the same delays on each run, though the exact point at which the
    // child is hit still varies.
    std::mt19937 rng(77);
    const char* longRun = std::getenv("SY_LONG_DURABILITY");
    // Four rounds by default; a non-empty environment variable raises this to 100.
    const int iterations = longRun && *longRun ? 100 : 4;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto record = Record::Create("durable");
            for (int n = 1;; ++n) {
                record->level = n;
                // Every element repeats the level, so a mixture of two saves would show as unequal
                // numbers. 20000 of them make each write large enough to be interrupted.
                record->block.assign(20000, n);
                // _exit leaves without running destructors or exit handlers. A normal exit could
                // run clean-up code that belongs to the parent, and the code 3 marks a failed
                // save.
                if (!record->Save()) _exit(3);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 60)(rng)));
        // SIGKILL can't be caught, so the child gets no chance to finish or tidy up a write.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing still writes to the file while it is read
        // below.
        waitpid(child, &status, 0);
        // False when the child left through _exit, meaning that a save failed before the kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";
        // Possible only until a first save has succeeded, because the folder and its file are kept
        // from one iteration to the next.
        if (!std::filesystem::exists(dir.File("durable.save"))) continue;  // killed before the first save
        auto reread = Record::Create("durable");
        LogCapture log;
        ASSERT_TRUE(reread->Load()) << dir.Read("durable.save").substr(0, 80);
        ASSERT_EQ(reread->block.size(), 20000u);
        for (int v : reread->block)
            ASSERT_EQ(v, reread->level);
    }
    // The next save clears whatever temporary file a killed save left behind.
    auto last = Record::Create("durable");
    ASSERT_TRUE(last->Save());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

}  // namespace
