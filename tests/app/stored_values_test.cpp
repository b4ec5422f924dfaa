#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kMoneyKey = "3f6d2a9c-81b4-4e27-9c5a-d1e07b42a6f3";  // data/Money.json, start 100

// Stored values no play can lead to are repaired when the game reads them, each with a warning that
// says what was found and what it became; the run then plays from the repaired value.
TEST(StoredValues, UnplayableStoredValuesAreRepairedWithAWarning) {
    const struct {
        const char* what;
        std::vector<std::string> set;  // "KEY TYPE VALUE" for `prefs set`
        std::string warning;
        const char* key;    // read back after the run
        const char* after;  // its `prefs get` output; null: removed
        int level;          // the summary's level
    } cases[] = {
        {"money NaN", {std::string(kMoneyKey) + " float nan"},
         "Currency \"Money\": the stored amount nan is not a usable amount; repaired: set to its start value 100",
         kMoneyKey, "100\n", 1},
        {"money negative", {std::string(kMoneyKey) + " float -250"},
         "Currency \"Money\": the stored amount -250 is not a usable amount; repaired: set to its start value 100",
         kMoneyKey, "100\n", 1},
        {"money infinite", {std::string(kMoneyKey) + " float inf"},
         "Currency \"Money\": the stored amount inf is not a usable amount; repaired: set to its start value 100",
         kMoneyKey, "100\n", 1},
        {"money stored as an int", {std::string(kMoneyKey) + " int 170"},
         "\"" + std::string(kMoneyKey) + "\" holds the int 170, not a float; repaired: kept as the float 170",
         kMoneyKey, "170\n", 1},
        {"negative last price", {"lastStorageUnlockPrice int -110"},
         "the stored lastStorageUnlockPrice -110 is negative; repaired: removed, so the next storage is priced as "
         "a first purchase",
         "lastStorageUnlockPrice", nullptr, 1},
        {"level stored as a whole float", {"level float 5"},
         "PrefsProperty: \"level\" holds the float 5, not an int; repaired: kept as the int 5", "level", "5\n", 5},
        {"level stored as its digits", {"level string 7"},
         "PrefsProperty: \"level\" holds the string \"7\", not an int; repaired: kept as the int 7", "level", "7\n",
         7},
        {"level stored as words", {"level string 'level five'"},
         "PrefsProperty: \"level\" holds the string \"level five\", not an int; repaired: removed, so it reads as its "
         "default 1",
         "level", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sy_test::TempDir dir;
        const std::string data = " --data-dir '" + dir.File("data") + "'";
        for (const std::string& set : c.set)
            ASSERT_EQ(sy_test::RunStorageYard("prefs set " + set + data).code, 0) << set;
        const sy_test::ProgramResult run = sy_test::RunStorageYard("--headless --verbose --frames 60" + data);
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(c.warning), std::string::npos) << run.out;
        // The run plays from the repaired value: the first storage costs the money held.
        const std::string price = c.after && c.key == std::string(kMoneyKey) ? c.after : "100\n";
        EXPECT_NE(run.out.find("Storage unlock price is: " + price.substr(0, price.size() - 1) + " "),
                  std::string::npos)
            << run.out;
        const size_t line = run.out.find("{\"");
        ASSERT_NE(line, std::string::npos) << run.out;
        const nlohmann::json summary = nlohmann::json::parse(run.out.substr(line, run.out.find('\n', line) - line));
        EXPECT_EQ(summary["level"], c.level);
        const sy_test::ProgramResult got = sy_test::RunStorageYard(std::string("prefs get ") + c.key + data);
        if (c.after) {
            EXPECT_EQ(got.code, 0) << got.out;
            EXPECT_EQ(got.out, c.after);
        } else {
            EXPECT_EQ(got.code, 1) << "removed: " << got.out;
        }
    }
}

}  // namespace
