#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kHeader =
    "level,storage,unlock_price,value,lucky,money_before,money_after,item_count,item_prices,row_values,row_lucky";

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

struct Row {
    int level, storage, price, value, lucky;
    long long moneyBefore, moneyAfter;
    size_t itemCount;
    std::vector<long long> itemPrices, rowValues, rowLucky;
};

std::vector<long long> Numbers(const std::string& list) {
    std::vector<long long> out;
    for (const std::string& n : Split(list, ';')) out.push_back(std::stoll(n));
    return out;
}

// Runs the simulator into a CSV and reads it back; the header must be the documented one.
std::vector<Row> Simulate(const sy_test::TempDir& dir, const std::string& args) {
    const std::string csv = dir.File("economy.csv");
    const sy_test::ProgramResult r = sy_test::RunStorageYard("economy " + args + " --csv '" + csv + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("levels a second"), std::string::npos) << r.out;
    const std::vector<std::string> lines = Split(dir.Read("economy.csv"), '\n');
    std::vector<Row> rows;
    if (lines.empty()) {
        ADD_FAILURE() << "empty CSV";
        return rows;
    }
    EXPECT_EQ(lines[0], kHeader);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> f = Split(lines[i], ',');
        if (f.size() != 11) {
            ADD_FAILURE() << "line " << i << ": " << lines[i];
            continue;
        }
        rows.push_back({std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]),
                        std::stoll(f[5]), std::stoll(f[6]), std::stoul(f[7]), Numbers(f[8]), Numbers(f[9]),
                        Numbers(f[10])});
    }
    return rows;
}

TEST(EconomyCommand, BadUsageExitsTwoNamingTheProblem) {
    sy_test::TempDir dir;
    const std::string csv = " --csv '" + dir.File("out.csv") + "'";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--seed 7" + csv, "--levels is required"},
        {"--levels 5" + csv, "--seed is required"},
        {"--levels 5 --seed 7", "--csv is required"},
        {"--levels 0 --seed 7" + csv, "--levels needs a whole number"},
        {"--levels many --seed 7" + csv, "not 'many'"},
        {"--levels 5 --seed -3" + csv, "--seed needs a whole number"},
        {"--levels 5 --seed 7 --money -1" + csv, "--money needs a number"},
        {"--levels 5 --seed 7 --strategy greedy" + csv, "not 'greedy'"},
        {"--levels 5 --seed 7 --frobnicate" + csv, "unknown argument '--frobnicate'"},
        {"--levels 5 --seed 7 --csv", "--csv needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard("economy " + c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage: storage-yard economy"), std::string::npos) << r.out;
    }
}

TEST(EconomyCommand, ACsvThatCannotBeWrittenExitsOneNamingIt) {
    sy_test::TempDir dir;
    const std::string path = dir.File("no/such/folder/out.csv");
    const sy_test::ProgramResult r = sy_test::RunStorageYard("economy --levels 3 --seed 7 --csv '" + path + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(path), std::string::npos) << r.out;
}

// A fresh install pays all its money for the first row; later rows cost 1.1 x the last price paid,
// never more than the money held; the money moves by the price paid and the items sold.
TEST(EconomyCommand, RowsFollowTheGamesPricing) {
    sy_test::TempDir dir;
    const std::vector<Row> rows = Simulate(dir, "--levels 200 --seed 7 --money 700");
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[0].moneyBefore, 700);
    EXPECT_EQ(rows[0].price, 700);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(r.level, static_cast<int>(i) + 1);
        if (i > 0) {
            const Row& last = rows[i - 1];
            EXPECT_EQ(r.moneyBefore, last.moneyAfter);
            const long long raised = static_cast<long long>(1.1f * static_cast<float>(last.price));
            // Prices saturate at the int range.
            EXPECT_EQ(r.price, std::min({raised, r.moneyBefore, static_cast<long long>(INT_MAX)}));
        }
        // The game's money is a float: beyond 2^24 credits it moves by whole steps of more than one.
        if (r.moneyAfter < (1LL << 24)) {
            EXPECT_EQ(r.moneyAfter, r.moneyBefore - r.price + r.value);
        }
        ASSERT_EQ(r.rowValues.size(), 3u);
        ASSERT_EQ(r.rowLucky.size(), 3u);
        EXPECT_EQ(r.rowValues[static_cast<size_t>(r.storage)], r.value);
        EXPECT_EQ(r.rowLucky[static_cast<size_t>(r.storage)], r.lucky);
        EXPECT_EQ(r.storage, 0) << "the cheapest of a row of equal prices is its first";
        EXPECT_EQ(r.itemCount, r.itemPrices.size());
        long long sum = 0;
        for (long long p : r.itemPrices) sum += p;
        EXPECT_EQ(sum, r.value) << "items sell for the whole value";
        bool anyLucky = false;
        for (size_t s = 0; s < 3; ++s) {
            anyLucky = anyLucky || r.rowLucky[s] == 1;
            if (r.rowLucky[s] == 1)
                EXPECT_EQ(r.rowValues[s], std::min<long long>(INT_MAX, static_cast<long long>(
                                                                         3.0f * static_cast<float>(r.price))))
                    << "a lucky storage pays 3 x";
            else EXPECT_TRUE(r.rowValues[s] >= static_cast<long long>(r.price) * 8 / 10 - 1 || r.rowValues[s] == 100) << r.rowValues[s];
        }
        // Levels 1 to 3 are scripted (the second has no lucky storage); every drawn row has one.
        if (r.level > 3) {
            EXPECT_TRUE(anyLucky) << "every drawn row has a lucky storage";
        }
    }
}

TEST(EconomyCommand, StrategiesPickTheirStorageAndTheSeedRepeatsTheRun) {
    sy_test::TempDir dir;
    for (const Row& r : Simulate(dir, "--levels 100 --seed 3 --strategy lucky-first")) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        // The first lucky storage of the row; the first one where the row has none (a scripted row).
        const bool rowHasLucky = r.rowLucky[0] + r.rowLucky[1] + r.rowLucky[2] > 0;
        EXPECT_EQ(r.lucky, rowHasLucky ? 1 : 0);
        if (!rowHasLucky) {
            EXPECT_EQ(r.storage, 0);
        }
        for (int s = 0; s < r.storage; ++s) {
            EXPECT_EQ(r.rowLucky[static_cast<size_t>(s)], 0);
        }
    }
    const std::vector<Row> first = Simulate(dir, "--levels 100 --seed 3 --strategy random");
    std::map<int, int> picked;
    for (const Row& r : first) ++picked[r.storage];
    EXPECT_EQ(picked.size(), 3u) << "a random pick reaches every storage of the row";
    const std::vector<Row> again = Simulate(dir, "--levels 100 --seed 3 --strategy random");
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].storage, first[i].storage);
        EXPECT_EQ(again[i].moneyAfter, first[i].moneyAfter);
    }
    const std::vector<Row> other = Simulate(dir, "--levels 100 --seed 4 --strategy random");
    bool differs = false;
    for (size_t i = 0; i < other.size() && i < first.size(); ++i)
        differs = differs || other[i].rowValues != first[i].rowValues;
    EXPECT_TRUE(differs) << "another seed draws other rows";
}

// The headless autoplay buys the pad nearest to where it stands, so it is compared row by row: each
// level's price is the simulator's, and the storage it bought is one the simulator drew for that
// row, with its value and its luck. Prices, values and luck come from the analytics journal.
TEST(EconomyCommand, AgreesWithAHeadlessAutoplayRunOfTheSameSeed) {
    sy_test::TempDir dir;
    const int levels = 6;
    const sy_test::ProgramResult run = sy_test::RunStorageYard(
        "--headless --autoplay --levels " + std::to_string(levels) + " --seed 7 --data-dir '" + dir.File("data") +
        "'");
    ASSERT_EQ(run.code, 0) << run.out;
    // Per level: the money at the start (paid) and at the end (all sold), and the bought storage's luck.
    std::map<int, std::vector<double>> money;
    std::map<int, int> lucky;
    for (const std::string& line : Split(dir.Read("data/analytics.jsonl"), '\n')) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || record.value("kind", "") != "design") continue;
        const std::string id = record.value("id", "");
        if (id.rfind("Level_", 0) != 0) continue;
        const int level = std::stoi(id.substr(6, 4));
        if (id.ends_with(":Money")) money[level].push_back(record["value"].get<double>());
        if (id.ends_with(":IsLuckyStorage")) lucky[level] = record["value"].get<double>() > 0.5 ? 1 : 0;
    }
    const std::vector<Row> rows = Simulate(dir, "--levels " + std::to_string(levels) + " --seed 7");
    ASSERT_EQ(rows.size(), static_cast<size_t>(levels));
    double held = 100;  // the start money of a fresh install
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_EQ(money[r.level].size(), 2u) << "a start and a complete with their money";
        ASSERT_TRUE(lucky.count(r.level));
        const double paid = held - money[r.level][0];
        const double value = money[r.level][1] - money[r.level][0];
        held = money[r.level][1];
        EXPECT_EQ(paid, r.price);
        bool found = false;
        for (size_t s = 0; s < 3; ++s)
            found = found || (r.rowValues[s] == value && r.rowLucky[s] == lucky[r.level]);
        EXPECT_TRUE(found) << "the autoplay bought a storage worth " << value << " (lucky " << lucky[r.level]
                           << ") the simulator did not draw";
    }
}

}  // namespace
