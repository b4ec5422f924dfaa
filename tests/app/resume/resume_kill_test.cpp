#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_folder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

// The program is killed with SIGKILL at chosen points of a level (it raises the signal itself, at a
// write picked from a reference run's trace, right after a chosen analytics journal line, or at a
// frame), and started again on the same data folder: the level comes back as it was, the money is
// neither lost nor paid twice, and every level is reported started and completed exactly once,
// each report whole. These runs are long under the sanitizers,
// so they are a test program of their own.
namespace {

using nlohmann::json;

constexpr const char* kPlay = "--headless --autoplay --seed 7";

// A float preference as stored, through the program's own prefs command; -1 when there is none.
float StoredFloat(const std::string& folder, const std::string& key) {
    const std::optional<std::string> value = sy_test::StoredPreference(folder, key);
    return value ? std::stof(*value) : -1.0f;
}

const json& BoughtStorage(const json& save) {
    static const json none;
    const int bought = save.value("bought", -1);
    return bought < 0 ? none : save["storages"][static_cast<size_t>(bought)];
}

int CountState(const json& save, const std::string& state) {
    int n = 0;
    const json& storage = BoughtStorage(save);
    if (!storage.is_object()) return 0;
    for (const json& item : storage["items"])
        n += item["state"] == state ? 1 : 0;
    return n;
}

struct KillPoint {
    const char* what;
    // Picks, from the reference trace, the 1-based write to die after; 0 means "use `frame`" (or
    // `journal`, when set).
    std::function<size_t(const std::vector<json>&)> write;
    int frame = 0;
    // What must hold of the save and the store at the kill, so that the kill fell where intended.
    std::function<void(const json& save, float storedMoney, int storedLevel)> landed;
    // Dies right after the analytics journal's write of the line holding this text.
    const char* journal = nullptr;
};

bool MoneyStep(const json& r) {
    return r["moneyBefore"] != r["moneyAfter"];
}

TEST(ResumeAfterKill, EachKillComesBackToTheSameLevelWithTheMoneyAndReportsOnce) {
    const std::string moneyId = sy_test::MoneyKey();
    // The reference: the same seeded game, unkilled, tracing every write of the level save.
    sy_test::TempDir reference;
    const std::string traceFile = reference.File("trace.jsonl");
    const sy_test::ProgramResult played = sy_test::RunStorageYard(
        sy_test::InFolder(reference.path(), std::string(kPlay) + " --levels 2"), "SY_RESUME_SAVE_TRACE='" + traceFile + "'");
    ASSERT_EQ(played.code, 0) << played.out;
    const std::vector<json> trace = sy_test::JsonLines(reference.Read("trace.jsonl"));
    ASSERT_GT(trace.size(), 20u);
    const int referenceFrames = sy_test::SummaryLine(played.out)["frames"].get<int>();

    auto first = [&](const std::function<bool(const json&, size_t)>& wanted) -> size_t {
        for (size_t i = 0; i < trace.size(); ++i)
            if (wanted(trace[i], i)) return i + 1;
        return 0;
    };
    const std::vector<KillPoint> points = {
        {"level 2's purchase recorded, the price not yet paid",
         [&](const std::vector<json>&) {
             return first([](const json& r, size_t) { return r["level"] == 2 && r["bought"] >= 0 && MoneyStep(r); });
         },
         0,
         [](const json& save, float money, int) {
             EXPECT_GE(save["bought"].get<int>(), 0);
             EXPECT_EQ(money, save["moneyBefore"].get<float>()) << "the kill came before the payment";
         }},
        {"level 2's second sale recorded, its money not yet credited",
         [&](const std::vector<json>&) {
             return first([](const json& r, size_t) {
                 return r["level"] == 2 && CountState(r, "sold") == 2 && MoneyStep(r) &&
                        r["moneyAfter"].get<float>() > r["moneyBefore"].get<float>();
             });
         },
         0,
         [](const json& save, float money, int) {
             EXPECT_EQ(CountState(save, "sold"), 2);
             EXPECT_GT(CountState(save, "floor") + CountState(save, "carried") + CountState(save, "placed"), 0);
             EXPECT_EQ(money, save["moneyBefore"].get<float>()) << "the kill came before the credit";
         }},
        {"mid-sale, an item moved while a sale's packs are still flying",
         [&](const std::vector<json>&) {
             return first([&](const json& r, size_t i) {
                 return i > 0 && r["level"] == 2 && r["uncollectedPackMoney"].get<float>() > 0 &&
                        CountState(r, "sold") >= 1 && CountState(r, "floor") + CountState(r, "carried") + CountState(r, "placed") > 0 &&
                        r["moneyBefore"] == trace[i - 1]["moneyBefore"] && r["moneyAfter"] == trace[i - 1]["moneyAfter"];
             });
         },
         0,
         [](const json& save, float money, int) {
             EXPECT_GT(save["uncollectedPackMoney"].get<float>(), 0.0f);
             EXPECT_EQ(money, save["moneyAfter"].get<float>()) << "the sale's money was already in";
         }},
        {"level 1's completion reported, the level counter not yet moved",
         [&](const std::vector<json>&) {
             return first([](const json& r, size_t) { return r["completeReported"] == true; });
         },
         0,
         [](const json& save, float, int level) {
             EXPECT_TRUE(save["completeReported"].get<bool>());
             EXPECT_EQ(level, save["level"].get<int>()) << "the kill came before the counter";
         }},
        {"at a frame in the middle of level 2", nullptr, referenceFrames * 3 / 4, nullptr},
        // A report's lines are in the journal and the save does not say so yet: the restart must
        // find them there rather than send them again.
        {"level 1's completion in the journal, its save not yet written", nullptr, 0,
         [](const json& save, float, int level) {
             EXPECT_EQ(save["level"], 1);
             EXPECT_FALSE(save["completeReported"].get<bool>()) << "the kill came before the save";
             EXPECT_EQ(level, 1) << "the kill came before the counter";
         },
         R"("kind":"progression","status":"complete","levels":["Level_0001"])"},
        {"level 2's start in the journal, its save not yet written", nullptr, 0,
         [](const json& save, float, int level) {
             EXPECT_EQ(save["level"], 2);
             EXPECT_GE(save["bought"].get<int>(), 0);
             EXPECT_FALSE(save["startReported"].get<bool>()) << "the kill came before the save";
             EXPECT_EQ(level, 2);
         },
         R"("kind":"progression","status":"start","levels":["Level_0002"])"},
    };

    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.what);
        sy_test::TempDir dir;
        std::string environment;
        if (point.write) {
            const size_t write = point.write(trace);
            ASSERT_GT(write, 0u) << "the reference run has no such write";
            environment = "SY_KILL_AFTER_RESUME_SAVES=" + std::to_string(write);
        } else if (point.journal) {
            environment = std::string("SY_KILL_AFTER_JOURNAL='") + point.journal + "'";
        } else {
            environment = "SY_KILL_AT_FRAME=" + std::to_string(point.frame);
        }
        environment += " SY_RESUME_SAVE_TRACE='" + dir.File("trace.jsonl") + "'";
        const sy_test::ProgramResult killed =
            sy_test::RunStorageYard(sy_test::InFolder(dir.path(), std::string(kPlay) + " --levels 2"), environment);
        ASSERT_TRUE(sy_test::KilledBySignal(killed)) << killed.code << "\n" << killed.out.substr(killed.out.size() > 2000 ? killed.out.size() - 2000 : 0);

        const json atKill = sy_test::ReadLevelSave(dir.path());
        ASSERT_TRUE(atKill.is_object()) << "no level save at the kill";
        const float storedMoney = StoredFloat(dir.path(), moneyId);
        const int storedLevel = sy_test::StoredLevel(dir.path());
        if (point.landed) point.landed(atKill, storedMoney, storedLevel);
        const bool open = atKill["bought"] >= 0 && !atKill["completeReported"].get<bool>();
        // The money the player owns: the store, or the step the save recorded ahead of it.
        const float owned = storedMoney == atKill["moneyBefore"].get<float>() ? atKill["moneyAfter"].get<float>()
                                                                              : storedMoney;
        if (open) {
            // It also adds up: the money before the purchase, less the price, plus every sale
            // (the packs still flying included: a sale credits its whole price at once).
            float before = -1;
            for (const json& r : sy_test::JsonLines(dir.Read("trace.jsonl")))
                if (r["level"] == atKill["level"] && r["bought"] >= 0 && MoneyStep(r)) {
                    before = r["moneyBefore"].get<float>();
                    break;
                }
            float sold = 0;
            for (const json& item : BoughtStorage(atKill)["items"])
                if (item["state"] == "sold") sold += item["price"].get<float>();
            EXPECT_NEAR(owned, before - BoughtStorage(atKill)["unlockPrice"].get<float>() + sold, 0.01f);
        }

        // Restarted: a few frames, no bot; the save written then describes the live yard.
        const sy_test::ProgramResult restarted = sy_test::RunStorageYard(sy_test::InFolder(dir.path(), "--headless --frames 3 --seed 3"));
        ASSERT_EQ(restarted.code, 0) << restarted.out;
        const json resumed = sy_test::ReadLevelSave(dir.path());
        EXPECT_EQ(sy_test::SummaryLine(restarted.out)["money"].get<float>(), owned);
        // A level whose bought storage is sold out completes at once on the restart, if its completion
        // was not recorded yet.
        const bool soldOut =
            atKill["bought"] >= 0 &&
            CountState(atKill, "sold") == static_cast<int>(BoughtStorage(atKill)["items"].size());
        if (atKill["completeReported"].get<bool>() || soldOut) {
            EXPECT_EQ(resumed["level"], atKill["level"].get<int>() + 1) << "the next level's row";
            EXPECT_EQ(sy_test::StoredLevel(dir.path()), atKill["level"].get<int>() + 1);
        } else {
            EXPECT_EQ(resumed["level"], atKill["level"]);
            EXPECT_EQ(resumed["storages"].size(), atKill["storages"].size());
            for (size_t i = 0; i < atKill["storages"].size(); ++i)
                for (const char* field : {"isLucky", "unlockPrice", "totalValue"})
                    EXPECT_EQ(resumed["storages"][i][field], atKill["storages"][i][field]) << "storage " << i << " " << field;
            EXPECT_EQ(resumed["bought"], atKill["bought"]) << "the bought storage is open again";
            if (atKill["bought"] >= 0) {
                const json& was = BoughtStorage(atKill)["items"];
                const json& now = BoughtStorage(resumed)["items"];
                ASSERT_EQ(now.size(), was.size());
                for (size_t j = 0; j < was.size(); ++j) {
                    EXPECT_EQ(now[j]["kind"], was[j]["kind"]);
                    EXPECT_EQ(now[j]["price"], was[j]["price"]);
                    // Carried and placed items come back to the floor; sold ones stay sold.
                    EXPECT_EQ(now[j]["state"], was[j]["state"] == "sold" ? "sold" : "floor") << "item " << j;
                }
            }
        }

        // Played on to the end: every level reported once.
        const sy_test::ProgramResult finished =
            sy_test::RunStorageYard(sy_test::InFolder(dir.path(), std::string(kPlay) + " --levels 1"));
        ASSERT_EQ(finished.code, 0) << finished.out;
        const int last = sy_test::StoredLevel(dir.path()) - 1;
        ASSERT_GE(last, 2);
        for (const std::string& problem :
             sy_test::LevelReportProblems(sy_test::ReadJournal(dir.path()), last, last + 1))
            ADD_FAILURE() << problem;
    }
}

// Restores from the same save are the same game: same seed, same digest.
TEST(ResumeAfterKill, TwoRestoresFromOneSaveGiveOneDigest) {
    sy_test::TempDir killed;
    const sy_test::ProgramResult run =
        sy_test::RunStorageYard(sy_test::InFolder(killed.path(), std::string(kPlay) + " --levels 3"), "SY_KILL_AT_FRAME=900");
    ASSERT_TRUE(sy_test::KilledBySignal(run)) << run.out;
    std::string digests[2];
    for (std::string& digest : digests) {
        sy_test::TempDir copy;
        std::filesystem::copy(killed.path(), copy.path(), std::filesystem::copy_options::recursive |
                                                              std::filesystem::copy_options::overwrite_existing);
        const sy_test::ProgramResult again =
            sy_test::RunStorageYard(sy_test::InFolder(copy.path(), "--headless --autoplay --frames 600 --seed 11"));
        ASSERT_EQ(again.code, 0) << again.out;
        digest = sy_test::SummaryLine(again.out)["stateDigest"].get<std::string>();
    }
    EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
