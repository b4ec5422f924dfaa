/*
 * Pins down how analytics records travel to a file of JSON lines and back. SDK calls pass through
 * the journal SDK classes into AnalyticsJournal, which stamps them with the installed clock's time
 * and appends them as lines; Read, Last and LastProgression take them out again. JournalTest gives
 * each test its own temporary folder and a manual clock, so the exact file text can be compared.
 * Damage is made by adding raw bytes past the journal, and grouping is watched by counting writes
 * through OnWritten. Write faults and the data folder outlive a test, so tests that use them reset
 * or restore them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/write_faults.h"
#include "support/deep_json.h"
#include "support/temp_dir.h"
#include "toolkit/sdk/services/analytics_journal.h"
#include "toolkit/sdk/services/journal_sdks.h"

namespace AnalyticsTests {

using namespace Drovane::Services;
namespace fs = std::filesystem;

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::Install(&clock); }
    // The clock is a member of the fixture, so the engine must let go of it before the fixture is
    // destroyed, or it would keep a dangling pointer.
    void TearDown() override { engine::Clock::Install(nullptr); }
    std::string FileText() const { return temp.Read(AnalyticsJournal::kFileName); }
    // Adds bytes past the journal, with no newline of its own, so a test can leave a line torn.
    // Binary mode keeps "\n" one byte on every platform. The stream is a temporary that closes at
    // the end of the statement, so the bytes are in the file before the next read.
    void AppendRaw(const std::string& text) const {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    }

    // Declared first because dir and path are initialised from it, and members are built in order
    // of declaration.
    sy_test::TempDir temp;
    fs::path dir = temp.path();
    std::string path = temp.File(AnalyticsJournal::kFileName);
    engine::ManualClock clock{1'767'225'600'000};  // 2026-01-01T00:00:00Z
};

TEST_F(JournalTest, EverySdkCallBecomesOneLineWithTimeSdkAndKind) {
    auto journal = std::make_shared<AnalyticsJournal>(path);
    JournalGameMetricsSdk gameMetrics(journal);
    JournalAttributionSdk attribution(journal);
    JournalSocialSdk social(journal);
    gameMetrics.Initialize();
    gameMetrics.AddProgressionEvent(
        {.status = ProgressionStatus::Complete, .level = "Level_0001", .step = "Part_0002", .score = 7});
    // The records before this step carry 00:00:00.000 and those after it 00:00:01.500, which shows
    // that the time is taken at each call and not once when the journal opens.
    clock.AdvanceSeconds(1.5);
    // 1.1f widened directly to a double would print as 1.100000023841858. The expected line has
    // 1.1, so the float has to be turned into its short decimal form before it is stored.
    gameMetrics.AddDesignEvent({.id = "Time:Level_0001", .value = 1.1f});
    gameMetrics.AddAdEvent(
        {.action = AdAction::Show, .adType = AdType::Banner, .sdkName = "default", .placement = "default"});
    // The key itself must not reach the file: the expected line holds just hasKey, while the empty
    // app id is written as it is.
    attribution.Init("secret-key", "", nullptr);
    attribution.Start();
    attribution.SendEvent("af_app_session", {{"af_session", ""}});
    social.Init([] {});
    social.ActivateApp();

    // Comparing the whole text also fixes the order of the fields, so the record type has to keep
    // insertion order. The raw string ends with a newline, which makes the newline after the last
    // record part of the check.
    EXPECT_EQ(FileText(),
              R"({"time":"2026-01-01T00:00:00.000Z","sdk":"game-analytics","kind":"init"}
{"time":"2026-01-01T00:00:00.000Z","sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0001","Part_0002"],"score":7}
{"time":"2026-01-01T00:00:01.500Z","sdk":"game-analytics","kind":"design","id":"Time:Level_0001","value":1.1}
{"time":"2026-01-01T00:00:01.500Z","sdk":"game-analytics","kind":"ad","action":"show","adType":"banner","sdkName":"default","placement":"default"}
{"time":"2026-01-01T00:00:01.500Z","sdk":"attribution","kind":"init","hasKey":true,"appId":""}
{"time":"2026-01-01T00:00:01.500Z","sdk":"attribution","kind":"start"}
{"time":"2026-01-01T00:00:01.500Z","sdk":"attribution","kind":"event","name":"af_app_session","params":{"af_session":""}}
{"time":"2026-01-01T00:00:01.500Z","sdk":"social","kind":"init"}
{"time":"2026-01-01T00:00:01.500Z","sdk":"social","kind":"activate"}
)");
    EXPECT_TRUE(social.IsInitialized());
    const AnalyticsJournal::Contents read = AnalyticsJournal::Read(path);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.records.size(), 9u);
}

TEST_F(JournalTest, ATornLastLineIsSkippedWhenReadAndTheNextRunStartsAFreshLine) {
    {
        // The inner scope destroys this journal before the fragment is added, as if the first run
        // had ended.
        AnalyticsJournal journal(path);
        journal.Append("game-analytics", "init");
        journal.Append("game-analytics", "design", {{"id", "AppLaunch"}, {"value", 1.0}});
    }
    AppendRaw(R"({"time":"2026-01-01T00:00:00.000Z","sdk":"attri)");  // the process died mid-line

    // The fragment has no newline, so it is reported as incomplete, and the two whole lines before
    // it are still returned.
    AnalyticsJournal::Contents read = AnalyticsJournal::Read(path);
    EXPECT_EQ(read.records.size(), 2u);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("line 3 is incomplete"), std::string::npos) << read.warnings[0];

    engine::LogCapture log;
    {
        AnalyticsJournal journal(path);
        EXPECT_TRUE(journal.Append("social", "activate"));
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << "the fragment is reported when the journal reopens";
    read = AnalyticsJournal::Read(path);
    ASSERT_EQ(read.records.size(), 3u) << FileText();
    EXPECT_EQ(read.records[2]["kind"], "activate");
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("line 3 is not an analytics record"), std::string::npos)
        << read.warnings[0];
}

TEST_F(JournalTest, BadLinesAreNamedByNumberAndTheRestIsRead) {
    AppendRaw(R"({"time":"t","sdk":"social","kind":"init"})"
              "\n"
              "\n"  // blank lines are not worth a warning
              "not json\n"
              R"([1,2])"
              "\n"
              R"({"time":"t","sdk":"social"})"
              "\n" +
              sy_test::DeepJson(100000) +
              "\n"
              R"({"time":"t","sdk":"social","kind":"design","value":1e400})"
              "\n"
              R"({"time":"t","sdk":"social","kind":"design","kind":"init"})"
              "\n"
              R"({"time":"t","sdk":"social","kind":"activate"})"
              "\n");
    const AnalyticsJournal::Contents read = AnalyticsJournal::Read(path);
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.records.size(), 2u);
    ASSERT_EQ(read.warnings.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(read.warnings[i].find(": line " + std::to_string(i + 3) + " "), std::string::npos)
            << read.warnings[i];

    EXPECT_FALSE(AnalyticsJournal::Read((dir / "absent.jsonl").string()).exists);
}

TEST_F(JournalTest, ByDefaultTheJournalFollowsTheDataFolder) {
    // The data folder is shared by the whole process, so the old path is kept and put back before
    // the files are checked.
    const std::string previous = engine::DataFolder::Path();
    engine::DataFolder::Set(dir.string());
    AnalyticsJournal journal;
    EXPECT_TRUE(journal.Append("social", "init"));
    // The same journal object must notice the move: a journal built without a path looks up the
    // folder when it appends, not once at construction. One record in each file shows that neither
    // line went to the wrong place.
    engine::DataFolder::Set((dir / "second").string());
    fs::create_directories(dir / "second");
    EXPECT_TRUE(journal.Append("social", "activate"));
    engine::DataFolder::Set(previous);
    EXPECT_EQ(AnalyticsJournal::Read(path).records.size(), 1u);
    EXPECT_EQ(AnalyticsJournal::Read((dir / "second" / AnalyticsJournal::kFileName).string()).records.size(),
              1u);
}

// A line that cannot be written is lost (it is not kept for a retry): one error for the spell, and the
// run keeps the fault to the end even once lines go through again.
TEST_F(JournalTest, LinesThatCannotBeWrittenAreLoggedOnceAndRecordedAsLost) {
    // The two cases fail at different steps. The missing folder stops the file from being opened,
    // while /dev/full, a Linux device, opens normally and refuses the bytes, so the error shows
    // only when the write is flushed.
    const struct {
        const char* what;
        std::string path;
        const char* says;
    } cases[] = {
        {"no folder", (dir / "missing-folder" / "analytics.jsonl").string(), "No such file or directory"},
        {"a full disk", "/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults are kept for the whole process; without the reset the second case would find the
        // first one's fault as well and the count of one would fail.
        engine::WriteFaults::Reset();
        engine::LogCapture log;
        AnalyticsJournal journal(c.path);
        EXPECT_FALSE(journal.Append("social", "init"));
        EXPECT_FALSE(journal.Append("social", "activate"));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(c.path));
        ASSERT_EQ(engine::WriteFaults::Current().size(), 1u);
        const engine::WriteFaults::Fault fault = engine::WriteFaults::Current()[0];
        EXPECT_EQ(fault.file, c.path);
        EXPECT_NE(fault.reason.find(c.says), std::string::npos) << fault.reason;
        EXPECT_TRUE(fault.lost);
    }

    engine::WriteFaults::Reset();
    AnalyticsJournal journal((dir / "later" / "analytics.jsonl").string());
    EXPECT_FALSE(journal.Append("social", "init"));
    // The journal object stays the same. Once its folder exists, the next append succeeds, so a
    // failed open must not be remembered as final. Failing() then tells of the present state and
    // Any() of the whole run.
    fs::create_directories(dir / "later");
    EXPECT_TRUE(journal.Append("social", "activate"));
    EXPECT_FALSE(engine::WriteFaults::Failing()) << "lines reach the journal again";
    EXPECT_TRUE(engine::WriteFaults::Any()) << "the first line is still lost";
    engine::WriteFaults::Reset();
}

// The SDK is padded to 14 characters and the kind to 11, each followed by two spaces, so rows line
// up. What follows depends on the kind: 2.0 is shown as 2, a missing key as "no key", and fields
// with no wording of their own, such as "extra", as JSON.
TEST_F(JournalTest, DescribeGivesOneReadableRow) {
    const struct {
        const char* record;
        const char* row;
    } cases[] = {
        {R"({"time":"T","sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0001","Part_0002"],"score":3})",
         "T                         game-analytics  progression  start Level_0001 / Part_0002 score 3"},
        {R"({"time":"T","sdk":"game-analytics","kind":"design","id":"AppLaunch","value":2.0})",
         "T                         game-analytics  design       AppLaunch = 2"},
        {R"({"time":"T","sdk":"game-analytics","kind":"design","id":"Time:Level_0001","value":1.25})",
         "T                         game-analytics  design       Time:Level_0001 = 1.25"},
        {R"({"time":"T","sdk":"game-analytics","kind":"ad","action":"show","adType":"banner","sdkName":"default","placement":"default"})",
         "T                         game-analytics  ad           show banner sdkName=default "
         "placement=default"},
        {R"({"time":"T","sdk":"attribution","kind":"event","name":"af_ads_watched","params":{"af_placement":"BANNER"}})",
         "T                         attribution     event        af_ads_watched af_placement=\"BANNER\""},
        {R"({"time":"T","sdk":"attribution","kind":"init","hasKey":false,"appId":""})",
         "T                         attribution     init         no key"},
        {R"({"time":"T","sdk":"social","kind":"activate","extra":1})",
         "T                         social          activate     {\"extra\":1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsJournal::Describe(JournalRecord::parse(c.record)), c.row);
}

}  // namespace AnalyticsTests

namespace AnalyticsTests {

using namespace Drovane::Services;

// Writes of the journal as the file saw them, one entry a write.
struct WriteLog {
    // OnWritten is static and hears every journal. The handler captures this, so it must be
    // removed before the log dies. Tests declare the log before the journal, so it is destroyed
    // after it.
    WriteLog() { AnalyticsJournal::OnWritten.Add(handler); }
    ~WriteLog() { AnalyticsJournal::OnWritten.Remove(handler); }
    std::vector<std::string> writes;
    engine::Delegate<const std::string&> handler{[this](const std::string& text) { writes.push_back(text); }};
};

TEST_F(JournalTest, AGroupReachesTheFileInOneWriteWhenItsOutermostEndComes) {
    WriteLog log;
    AnalyticsJournal journal(path);
    journal.BeginGroup();
    EXPECT_TRUE(
        journal.Append("game-analytics", "progression", {{"status", "start"}, {"levels", {"Level_0002"}}}));
    journal.BeginGroup();
    EXPECT_TRUE(journal.Append("game-analytics", "design", {{"id", "Level_0002:Money"}, {"value", 10.0}}));
    // An inner end reports success without writing; its line stays buffered with the outer
    // group's, and the next append still joins that group.
    EXPECT_TRUE(journal.EndGroup());
    EXPECT_TRUE(
        journal.Append("game-analytics", "design", {{"id", "Level_0002:IsLuckyStorage"}, {"value", 1.0}}));
    EXPECT_EQ(FileText(), "") << "nothing is written before the outermost end";
    EXPECT_TRUE(log.writes.empty());
    EXPECT_TRUE(journal.EndGroup());
    ASSERT_EQ(log.writes.size(), 1u);
    EXPECT_EQ(log.writes[0], FileText());
    EXPECT_EQ(AnalyticsJournal::Read(path).records.size(), 3u);

    // Outside a group each line is its own write; an end without a group, or of an empty one, writes nothing.
    EXPECT_TRUE(journal.EndGroup());
    journal.BeginGroup();
    EXPECT_TRUE(journal.EndGroup());
    EXPECT_TRUE(journal.Append("social", "activate"));
    // One write came from the group and one from the "activate" line; the stray end and the empty
    // group added none.
    EXPECT_EQ(log.writes.size(), 2u);

    // Closed with a group open (the program quitting): the lines are written, not lost.
    journal.BeginGroup();
    journal.Append("social", "init");
    journal.Close();
    EXPECT_EQ(log.writes.size(), 3u);
    // Three records from the first group, one written alone and one flushed by Close make five.
    EXPECT_EQ(AnalyticsJournal::Read(path).records.size(), 5u);
}

TEST_F(JournalTest, WorkAfterAGroupRunsOnceItsOutermostEndHasWritten) {
    WriteLog log;
    AnalyticsJournal journal(path);
    std::vector<size_t> ranAfterWrites;
    // Notes how many writes had happened when the work ran, so each entry tells whether it ran
    // before or after the group's write.
    const auto mark = [&] { ranAfterWrites.push_back(log.writes.size()); };
    journal.AfterGroup(mark);
    EXPECT_EQ(ranAfterWrites, std::vector<size_t>{0}) << "outside a group: at once";
    journal.BeginGroup();
    journal.Append("game-analytics", "init");
    journal.AfterGroup(mark);
    journal.BeginGroup();
    journal.AfterGroup(mark);
    journal.EndGroup();
    EXPECT_EQ(ranAfterWrites.size(), 1u) << "an inner end writes nothing and runs nothing";
    journal.EndGroup();
    // The 0 is from the call outside a group. Both 1s show that the write was already done when
    // the work ran; a 0 there would mean it ran too early.
    EXPECT_EQ(ranAfterWrites, (std::vector<size_t>{0, 1, 1})) << "both after the one write, in order";
    journal.BeginGroup();
    journal.AfterGroup(mark);
    journal.EndGroup();
    EXPECT_EQ(ranAfterWrites.size(), 4u) << "an empty group runs its work too";
    // This end has no open group. Work that has run must have been dropped from the queue, or it
    // would run a second time here.
    journal.EndGroup();
    EXPECT_EQ(ranAfterWrites.size(), 4u) << "once";
}

TEST_F(JournalTest, AGroupThatCannotBeWrittenIsLostWholeWithOneError) {
    engine::WriteFaults::Reset();
    engine::LogCapture log;
    AnalyticsJournal journal("/dev/full");
    journal.BeginGroup();
    journal.Append("game-analytics", "progression", {{"status", "complete"}, {"levels", {"Level_0001"}}});
    journal.Append("game-analytics", "design", {{"id", "Time:Level_0001"}, {"value", 3.0}});
    // Appends inside a group just fill the buffer, so the outermost end is where the failure
    // becomes known. Two lost lines give one error and one fault, because they were a single
    // write.
    EXPECT_FALSE(journal.EndGroup());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    ASSERT_EQ(engine::WriteFaults::Current().size(), 1u);
    EXPECT_TRUE(engine::WriteFaults::Current()[0].lost);
    engine::WriteFaults::Reset();
}

// The last record of a kind, found from the end of the file past torn, broken and other lines.
TEST_F(JournalTest, LastFindsTheLatestRecordOfAnSdkAndKind) {
    // Leaves out the newline so that a case can cut the record short or end the file right after
    // it.
    auto progression = [](const std::string& level, const std::string& sdk = "game-analytics") {
        return R"({"time":"t","sdk":")" + sdk + R"(","kind":"progression","status":"start","levels":[")" +
               level + "\"]}";
    };
    // The fixed parts take 60 bytes; a smaller length would wrap around in the unsigned
    // subtraction and ask for a huge string.
    auto design = [](size_t length) {  // a whole line of exactly `length` bytes, newline included
        const std::string head = R"({"time":"t","sdk":"game-analytics","kind":"design","id":")",
                          end = "\"}\n";
        return head + std::string(length - head.size() - end.size(), 'x') + end;
    };
    const std::string p1 = progression("Level_0001"), p2 = progression("Level_0002");
    // 65,536 bytes. In the boundary case the last line is half a record shorter than this, so the
    // point one chunk back from the end of the file falls inside p1. A search that reads such
    // chunks has to join the two halves.
    constexpr size_t kChunk = 64 * 1024;
    std::string filler;  // several chunks of other lines
    while (filler.size() < 3 * kChunk)
        filler += design(1000);
    // Cutting three characters from p2 removes its closing "]} and leaves invalid JSON. With just
    // the newline missing, the record is complete and counts.
    const struct {
        const char* what;
        std::string text;
        const char* level;  // nullptr: none found
    } cases[] = {
        {"an empty file", "", nullptr},
        {"the latest of two", p1 + "\n" + p2 + "\n" + design(200), "Level_0002"},
        {"the first line", p1 + "\n", "Level_0001"},
        {"a torn last line is passed over", p1 + "\n" + p2.substr(0, p2.size() - 3), "Level_0001"},
        {"a file of one torn line", p1.substr(0, 20), nullptr},
        {"a whole last line without its newline counts, as when read", p1 + "\n" + p2, "Level_0002"},
        {"a broken line and another SDK's record are passed over",
         p1 + "\n" + "{\"sdk\":\"game-analytics\",\"kind\":\"progression\"\n" +
             progression("Level_0009", "social") + "\nnot json\n",
         "Level_0001"},
        {"far back, past several chunks", p1 + "\n" + filler, "Level_0001"},
        {"across a chunk boundary", design(300) + p1 + "\n" + design(kChunk - p1.size() / 2), "Level_0001"},
        {"none in a long file", filler, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // AppendRaw adds to what is there, so the previous case's file has to go first. It also
        // creates the file when the text is empty, so the first case is an empty file and not a
        // missing one.
        fs::remove(path);
        AppendRaw(c.text);
        const std::optional<JournalRecord> last =
            AnalyticsJournal::Last(path, "game-analytics", "progression");
        if (!c.level) {
            // The message is evaluated only if the check fails, which is when last holds a record,
            // so dereferencing it is valid.
            EXPECT_FALSE(last) << last->dump();
            continue;
        }
        ASSERT_TRUE(last);
        EXPECT_EQ((*last)["levels"][0], c.level);
    }
    EXPECT_FALSE(AnalyticsJournal::Last((dir / "absent.jsonl").string(), "game-analytics", "progression"));
    EXPECT_FALSE(AnalyticsJournal::Last(dir.string(), "game-analytics", "progression")) << "a folder";
}

TEST_F(JournalTest, TheJournalSdkReadsItsLastProgressionBack) {
    auto journal = std::make_shared<AnalyticsJournal>(path);
    JournalGameMetricsSdk gameMetrics(journal);
    EXPECT_FALSE(gameMetrics.LastProgression());
    gameMetrics.AddProgressionEvent({.status = ProgressionStatus::Start, .level = "Level_0003"});
    gameMetrics.AddProgressionEvent(
        {.status = ProgressionStatus::Complete, .level = "Level_0003", .step = "Part_0001", .score = 12});
    // A later record of another kind, which the search has to step over to reach the progression.
    gameMetrics.AddDesignEvent({.id = "Time:Level_0003", .value = 2.0f});
    const std::optional<ProgressionEvent> last = gameMetrics.LastProgression();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, ProgressionStatus::Complete);
    EXPECT_EQ(last->level, "Level_0003");
    EXPECT_EQ(last->step, "Part_0001");
    EXPECT_EQ(last->score, 12);
}

// A record is accepted with a known status, an array of one or two strings as levels and, if
// present, a whole number as score. Anything else gives an empty result instead of an event with
// made-up fields. No file is involved, so the fixture is not used.
TEST(JournalCalls, ReadProgressionTakesOnlyWhatAProgressionRecordHolds) {
    const struct {
        const char* record;
        bool reads;
    } cases[] = {
        {R"({"status":"fail","levels":["Level_0001"]})", true},
        {R"({"status":"start","levels":["Level_0001","Part_0002"],"score":3})", true},
        {R"({"status":"won","levels":["Level_0001"]})", false},
        {R"({"levels":["Level_0001"]})", false},
        {R"({"status":"start","levels":"Level_0001"})", false},
        {R"({"status":"start","levels":[]})", false},
        {R"({"status":"start","levels":["a","b","c"]})", false},
        {R"({"status":"start","levels":[1]})", false},
        {R"({"status":"start","levels":["Level_0001"],"score":1.5})", false},
        {R"([1])", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calls::ReadProgression(JournalRecord::parse(c.record)).has_value(), c.reads) << c.record;
}

}  // namespace AnalyticsTests
