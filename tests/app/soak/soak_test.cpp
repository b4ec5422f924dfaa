#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/game_folder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

// Long runs of the real program: a soak that watches its memory and speed over many levels, and a
// crash loop that kills it at random moments over one data folder and checks what survives. Both
// print their figures. Their sizes come from the environment, so that scripts/soak runs the long
// forms with this same program while the test suite runs short ones:
//   SY_SOAK_LEVELS=N        levels of the soak (default 100)
//   SY_CRASH_LOOP_KILLS=N   kills of the crash loop (default 4)
//   SY_CRASH_LOOP_SEED=N    the loop's random seed (default: a fresh one, printed)
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long EnvCount(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1) {
        ADD_FAILURE() << name << " needs a whole number of at least 1, not '" << text << "'";
        return fallback;
    }
    return value;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const std::string& text, size_t n = 2000) {
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// --- The soak -----------------------------------------------------------------------------------

// What /proc shows of a running process: its resident set and the processor time it has used.
struct ProcessFigures {
    long residentKB = 0;
    double cpuSeconds = 0;
};

std::optional<ProcessFigures> ReadProcess(int pid) {
    ProcessFigures figures;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool found = false;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) {
            figures.residentKB = std::stol(line.substr(6));
            found = true;
        }
    // Fields after the command name (which may hold spaces): state is the 3rd, utime the 14th and
    // stime the 15th, in clock ticks.
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (!found || close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> values;
    std::string value;
    while (fields >> value) values.push_back(value);
    if (values.size() < 13 || values[0] == "Z") return std::nullopt;
    figures.cpuSeconds = (std::stod(values[11]) + std::stod(values[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return figures;
}

// Counts the completions the journal reports as it grows, reading only what was added, and keeps the
// simulated time of the latest: a headless run's journal is timed by its simulated clock.
class CompletionCounter {
public:
    explicit CompletionCounter(std::string path) : path_(std::move(path)) {}
    int Update() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return count_;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = chunk.rfind('\n');
        if (end == std::string::npos) return count_;
        chunk.resize(end + 1);
        offset_ += chunk.size();
        for (size_t at = chunk.find(kComplete); at != std::string::npos; at = chunk.find(kComplete, at + 1)) {
            ++count_;
            const size_t newline = chunk.rfind('\n', at);
            const size_t begin = newline == std::string::npos ? 0 : newline + 1;
            const json record = json::parse(chunk.substr(begin, chunk.find('\n', at) - begin), nullptr, false);
            const std::optional<double> time = record.is_object() && record["time"].is_string()
                                                   ? JournalSeconds(record["time"].get<std::string>())
                                                   : std::nullopt;
            if (!time) ADD_FAILURE() << "a completion line without a readable time in " << path_;
            simulatedSeconds_ = time.value_or(simulatedSeconds_);
        }
        return count_;
    }
    // The journal's time of the latest completion counted, in seconds since 1970.
    double simulatedSeconds() const { return simulatedSeconds_; }

    // "2026-01-01T00:25:29.750Z" in seconds since 1970; none for another form.
    static std::optional<double> JournalSeconds(const std::string& text) {
        std::tm parts{};
        int millis = 0;
        char zone = 0;
        if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%3d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                        &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis, &zone) != 8 ||
            zone != 'Z')
            return std::nullopt;
        parts.tm_year -= 1900;
        parts.tm_mon -= 1;
        return static_cast<double>(timegm(&parts)) + millis / 1000.0;
    }

private:
    static constexpr const char* kComplete = "\"kind\":\"progression\",\"status\":\"complete\"";
    std::string path_;
    size_t offset_ = 0;
    int count_ = 0;
    double simulatedSeconds_ = 0;
};

// The soak's data folder: on a memory file system when the machine has one, so that the figures are
// the game's and not the disk's (a level syncs its save file a few dozen times).
std::string MemoryFolder() {
    std::error_code ec;
    return access("/dev/shm", W_OK) == 0 && fs::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                           : fs::temp_directory_path().string();
}

struct Sample {
    int levels = 0;
    double simulatedSeconds = 0;  // the simulated time of the latest completion
    double wallSeconds = 0;
    ProcessFigures process;
};

TEST(Soak, MemoryAndSpeedHoldOverALongRun) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's quarantine and shadow memory grow the resident set by themselves";
    const int levels = static_cast<int>(EnvCount("SY_SOAK_LEVELS", 100));
    // Memory is compared with its value once the game has warmed up: at level 100 of a long run.
    const int reference = std::max(10, levels / 100);
    ASSERT_GT(levels, reference + 10) << "the soak needs more than " << reference + 10 << " levels";
    // Speed is compared over the first and the last tenth after it, or the halves of a short run.
    // Levels differ in length (later ones run a few percent longer), so the speed is the simulated
    // time played per processor second: it falls only when frames cost more.
    const int window = std::min((levels - reference) / 2, std::max(45, (levels - reference) / 10));

    sy_test::TempDir dir(MemoryFolder()), logs;
    const Clock::time_point start = Clock::now();
    sy_test::RunningProgram game({"--headless", "--autoplay", "--levels", std::to_string(levels), "--seed", "7",
                                  "--data-dir", dir.path()},
                                 logs.File("soak.log"));
    CompletionCounter completions(dir.File("analytics.jsonl"));
    std::vector<Sample> samples;  // the first sample at each number of levels completed, and the last
    int code = 0;
    while (!game.Ended(code)) {
        const std::optional<ProcessFigures> figures = ReadProcess(game.pid());
        const int done = completions.Update();
        if (figures) {
            const Sample sample{done, completions.simulatedSeconds(), Seconds(start), *figures};
            if (samples.size() >= 2 && samples.back().levels == done && samples[samples.size() - 2].levels == done)
                samples.back() = sample;  // keeps the first and the latest at this count
            else
                samples.push_back(sample);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string out = ReadAll(logs.File("soak.log"));
    ASSERT_EQ(code, 0) << Tail(out);
    const json summary = sy_test::SummaryLine(out);
    ASSERT_TRUE(summary.is_object()) << Tail(out);
    ASSERT_EQ(summary["levelsCompleted"], levels);
    ASSERT_FALSE(samples.empty());

    auto at = [&](int level) -> const Sample* {
        for (const Sample& s : samples)
            if (s.levels >= level) return &s;
        return nullptr;
    };
    const Sample* warm = at(reference);
    const Sample* earlyEnd = at(reference + window);
    const Sample* lateStart = at(levels - window);
    // Every end is the first sample at its count, so each lags its completion alike.
    const Sample* lateEnd = at(samples.back().levels);
    ASSERT_TRUE(warm && earlyEnd && lateStart) << "the journal showed " << samples.back().levels << " completions";
    ASSERT_GT(lateEnd->levels, lateStart->levels) << "no sample in the last " << window << " levels";
    auto cpu = [](const Sample& a, const Sample& b) {
        return std::max(1e-9, b.process.cpuSeconds - a.process.cpuSeconds);
    };
    auto simulatedPerCpu = [&](const Sample& a, const Sample& b) {
        return (b.simulatedSeconds - a.simulatedSeconds) / cpu(a, b);
    };
    auto levelsPerCpu = [&](const Sample& a, const Sample& b) { return (b.levels - a.levels) / cpu(a, b); };
    auto levelsPerWall = [](const Sample& a, const Sample& b) {
        return (b.levels - a.levels) / std::max(1e-9, b.wallSeconds - a.wallSeconds);
    };
    const Sample& last = samples.back();
    const double early = simulatedPerCpu(*warm, *earlyEnd), late = simulatedPerCpu(*lateStart, *lateEnd);
    const double memoryChange = 100.0 * (last.process.residentKB - warm->process.residentKB) / warm->process.residentKB;
    const double speedChange = 100.0 * (late - early) / early;
    const double levelsChange = 100.0 * (levelsPerCpu(*lateStart, *lateEnd) - levelsPerCpu(*warm, *earlyEnd)) /
                                levelsPerCpu(*warm, *earlyEnd);

    char line[800];
    std::snprintf(line, sizeof line,
                  "soak: %d levels in %.0f s (seed 7, %zu samples): resident memory at level %d %.1f MB, at level %d "
                  "%.1f MB (%+.1f%%, limit +10%%); simulated seconds per processor second over levels %d-%d %.1f, "
                  "over %d-%d %.1f (%+.1f%%, limit -10%%); levels per processor second %.2f and %.2f (%+.1f%%); "
                  "per wall second %.2f and %.2f",
                  levels, Seconds(start), samples.size(), warm->levels, warm->process.residentKB / 1024.0, last.levels,
                  last.process.residentKB / 1024.0, memoryChange, warm->levels, earlyEnd->levels, early,
                  lateStart->levels, lateEnd->levels, late, speedChange, levelsPerCpu(*warm, *earlyEnd),
                  levelsPerCpu(*lateStart, *lateEnd), levelsChange, levelsPerWall(*warm, *earlyEnd),
                  levelsPerWall(*lateStart, *lateEnd));
    std::cout << line << std::endl;
    EXPECT_LE(memoryChange, 10.0) << "the resident set grew by more than 10% after level " << warm->levels;
    EXPECT_GE(speedChange, -10.0) << "the late levels' frames cost more than 10% more processor time than the "
                                     "early ones'";
}

// --- The crash loop -----------------------------------------------------------------------------

// What the crash loop found over all its kills.
struct Findings {
    int kills = 0;
    int endedOnTheirOwn = 0;
    int lostValues = 0;     // a level, a completion or money that a restart did not give back
    int levelWentBack = 0;  // the stored level below one stored before
    int corruptPrefs = 0;   // the preferences did not open
    int corruptSaves = 0;   // a save file that is not a JSON object
    int setAside = 0;       // files the game set aside as unreadable or not fitting (corrupt opens)
    int brokenJournal = 0;  // a journal line that does not read, other than a torn last one
    int tornLastLines = 0;
    int reportFaults = 0;  // a level report sent twice, or missing, or in part
    int sentBeforeSave = 0;  // kills after a report reached the journal and before the save said so
};

// Fails once for each fault of the journal's level reports not seen before (a fault stays in the
// journal for good), and counts it.
void CheckLevelReports(const std::string& folder, int completed, int current, Findings& found,
                       std::set<std::string>& seen) {
    for (const std::string& problem :
         sy_test::LevelReportProblems(sy_test::ReadJournal(folder), completed, current))
        if (seen.insert(problem).second) {
            ++found.reportFaults;
            ADD_FAILURE() << "level report: " << problem;
        }
}

class CrashLoop {
public:
    CrashLoop(const std::string& folder, Findings& found) : folder_(folder), found_(found) {}

    // Everything checked after a kill; `what` names the kill in failure messages.
    void CheckAfterKill(const std::string& what) {
        SCOPED_TRACE(what);
        const sy_test::ProgramResult list = sy_test::RunStorageYard(sy_test::InFolder(folder_, "prefs list"));
        if (list.code != 0) {
            ++found_.corruptPrefs;
            ADD_FAILURE() << "the preferences do not open: " << list.out;
        }
        const int level = sy_test::StoredLevel(folder_);
        if (level < lastLevel_) {
            ++found_.levelWentBack;
            ADD_FAILURE() << "the stored level went back from " << lastLevel_ << " to " << level;
        }
        CheckSaveFiles();
        CheckJournal();

        // What a restart must give back: every completion the journal holds, and the money the
        // store holds, or the step the level save recorded ahead of it. The level is the stored one,
        // or the next when the save shows the level finished: its completion recorded ahead of the
        // counter, or its bought storage sold out (the restart completes it at once).
        const json save = sy_test::ReadLevelSave(folder_);
        const bool saved = save.is_object();
        const bool current = saved && save.value("level", 0) == level;
        int expectedLevel = level;
        if (current && (save.value("completeReported", false) || SoldOut(save))) ++expectedLevel;
        std::optional<float> owned;
        if (const std::optional<std::string> stored = sy_test::StoredPreference(folder_, moneyKey_)) {
            owned = std::stof(*stored);
            if (saved && save["moneyBefore"] != save["moneyAfter"] && *owned == save["moneyBefore"].get<float>())
                owned = save["moneyAfter"].get<float>();
        }
        const bool boughtOpen = current && save.value("bought", -1) >= 0 && !save.value("completeReported", false);

        const sy_test::ProgramResult restart =
            sy_test::RunStorageYard(sy_test::InFolder(folder_, "--headless --frames 3 --seed 1 --verbose"));
        const json summary = sy_test::SummaryLine(restart.out);
        if (restart.code != 0 || !summary.is_object()) {
            ADD_FAILURE() << "the restart failed (" << restart.code << "): " << Tail(restart.out);
            return;
        }
        const int restarted = summary["level"].get<int>();
        // The restore says so when it finds a report sent that the save still called pending.
        if (restart.out.find("was sent before the kill") != std::string::npos) ++found_.sentBeforeSave;
        if (restarted <= maxCompleted_) {
            ++found_.lostValues;
            ADD_FAILURE() << "level " << maxCompleted_ << " was reported complete, but the restart plays level "
                          << restarted;
        } else if (restarted != expectedLevel) {
            ++found_.lostValues;
            ADD_FAILURE() << "the restart plays level " << restarted << ", not " << expectedLevel;
        }
        if (owned) {
            // The game raises money below its start value to it, unless a bought storage is still to sell.
            const float expected = boughtOpen ? *owned : std::max(*owned, startMoney_);
            if (summary["money"].get<float>() != expected) {
                ++found_.lostValues;
                ADD_FAILURE() << "the restart has money " << summary["money"] << " where " << expected << " is owned";
            }
        }
        lastLevel_ = summary["level"].get<int>();
        CheckSaveFiles();
        // The restart has done what a restore reports: every level before the one it plays was
        // reported started and completed once, and that one at most started.
        CheckLevelReports(folder_, restarted - 1, restarted, found_, reportsSeen_);
    }

    int lastLevel() const { return lastLevel_; }
    std::set<std::string>& reportsSeen() { return reportsSeen_; }

private:
    static bool SoldOut(const json& save) {
        const int bought = save.value("bought", -1);
        if (bought < 0 || !save["storages"].is_array() || bought >= static_cast<int>(save["storages"].size()))
            return false;
        const json& items = save["storages"][static_cast<size_t>(bought)]["items"];
        return !items.empty() &&
               std::all_of(items.begin(), items.end(), [](const json& item) { return item["state"] == "sold"; });
    }

    void CheckSaveFiles() {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos || name.find(".stale-") != std::string::npos) {
                if (setAside_.insert(name).second) {
                    ++found_.setAside;
                    ADD_FAILURE() << "the game set " << name << " aside";
                }
            } else if (entry.path().extension() == ".save") {
                const json record = json::parse(ReadAll(entry.path().string()), nullptr, false);
                if (!record.is_object()) {
                    ++found_.corruptSaves;
                    ADD_FAILURE() << name << " does not parse";
                }
            }
        }
    }

    // Reads the journal's lines added since the last check: each whole line must be a record; the
    // last may be torn by the kill (no newline yet), and the next run starts a new line after it.
    void CheckJournal() {
        const std::string text = ReadAll(folder_ + "/analytics.jsonl");
        if (text.size() < journalRead_) {
            ++found_.brokenJournal;
            ADD_FAILURE() << "the journal shrank from " << journalRead_ << " to " << text.size() << " bytes";
            journalRead_ = 0;
        }
        size_t at = journalRead_;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (end == std::string::npos) {
                ++found_.tornLastLines;
            } else if (!line.empty()) {
                const json record = json::parse(line, nullptr, false);
                if (!record.is_object()) {
                    ++found_.brokenJournal;
                    ADD_FAILURE() << "journal line does not read: " << line;
                } else if (record.value("kind", "") == "progression" && record.value("status", "") == "complete") {
                    const std::string name = record["levels"][0].get<std::string>();
                    maxCompleted_ = std::max(maxCompleted_, std::stoi(name.substr(name.find('_') + 1)));
                }
            }
            at = end == std::string::npos ? text.size() : end + 1;
        }
        journalRead_ = text.size();
        const sy_test::ProgramResult read = sy_test::RunStorageYard(sy_test::InFolder(folder_, "analytics --tail 1"));
        if (read.code != 0) {
            ++found_.brokenJournal;
            ADD_FAILURE() << "storage-yard analytics failed: " << read.out;
        }
    }

    std::string folder_;
    Findings& found_;
    std::string moneyKey_ = sy_test::MoneyKey();
    float startMoney_ = sy_test::ShippedAsset("data/Money.json")["fields"]["startValue"].get<float>();
    int lastLevel_ = 1;
    int maxCompleted_ = 0;
    size_t journalRead_ = 0;
    std::set<std::string> setAside_;
    std::set<std::string> reportsSeen_;
};

TEST(CrashLoop, KillsAtRandomMomentsLoseNothingAcknowledged) {
    const long kills = EnvCount("SY_CRASH_LOOP_KILLS", 4);
    const unsigned seed = static_cast<unsigned>(EnvCount("SY_CRASH_LOOP_SEED", std::random_device{}() % 1000000 + 1));
    std::mt19937 random(seed);

    // A kill falls anywhere from the start-up to about two levels in: twice a one-level run's time.
    sy_test::TempDir scratch, dir, logs;
    const Clock::time_point timed = Clock::now();
    const sy_test::ProgramResult one =
        sy_test::RunStorageYard(sy_test::InFolder(scratch.path(), "--headless --autoplay --levels 1 --seed 1"));
    ASSERT_EQ(one.code, 0) << Tail(one.out);
    const double longest = 2 * Seconds(timed);
    std::uniform_real_distribution<double> delay(0.0, longest);

    Findings found;
    CrashLoop loop(dir.path(), found);
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < kills && !testing::Test::HasFatalFailure(); ++i) {
        const double after = delay(random);
        sy_test::RunningProgram game({"--headless", "--autoplay", "--levels", "2147483647", "--seed",
                                      std::to_string(i + 1), "--data-dir", dir.path()},
                                     logs.File("run.log"));
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        if (!game.Kill()) {
            ++found.endedOnTheirOwn;
            ADD_FAILURE() << "run " << i + 1 << " ended before its kill:\n" << Tail(ReadAll(logs.File("run.log")));
            continue;
        }
        ++found.kills;
        char what[96];
        std::snprintf(what, sizeof what, "kill %ld of %ld, %.0f ms after the start (seed %u)", i + 1, kills,
                      after * 1000, seed);
        loop.CheckAfterKill(what);
    }

    // Played on unkilled: the folder still makes a whole game, and every level was completed.
    const sy_test::ProgramResult finished =
        sy_test::RunStorageYard(sy_test::InFolder(dir.path(), "--headless --autoplay --levels 1 --seed 99"));
    EXPECT_EQ(finished.code, 0) << Tail(finished.out);
    const int last = sy_test::StoredLevel(dir.path()) - 1;
    CheckLevelReports(dir.path(), last, last + 1, found, loop.reportsSeen());
    char line[640];
    std::snprintf(
        line, sizeof line,
        "crash loop: %d kills in %.0f s (seed %u, each 0-%.0f ms after the start; %d runs ended before "
        "their kill); level 1 to %d; lost values %d, level went back %d, corrupt opens %d (preferences %d, "
        "save files %d, set aside %d); journal: %d torn last lines, %d broken; level reports repeated or "
        "lost %d (%d kills fell between a report and its save)",
        found.kills, Seconds(start), seed, longest * 1000, found.endedOnTheirOwn, last + 1, found.lostValues,
        found.levelWentBack, found.corruptPrefs + found.corruptSaves + found.setAside, found.corruptPrefs,
        found.corruptSaves, found.setAside, found.tornLastLines, found.brokenJournal, found.reportFaults,
        found.sentBeforeSave);
    std::cout << line << std::endl;
}

}  // namespace
