// storage-yard economy: plays the economy of the shipped tuning level after level without a world,
// through the same pricing functions and economy draws as the storages, and writes a CSV per level.
#include <chrono>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/data/assets.h"
#include "game/flow/currency.h"
#include "game/flow/game_parameters.h"
#include "game/flow/ua_scenario.h"
#include "game/storages/storage_pricing.h"

namespace {

using namespace StorageYard;

constexpr const char* kUsage =
    "usage: storage-yard economy --levels N --seed S [--money M] [--strategy cheapest|lucky-first|random]\n"
    "                            --csv FILE\n"
    "  plays N levels of the shipped tuning from a fresh install, buying one storage a row and selling\n"
    "  all its items, and writes one CSV line a level (columns in docs/economy.md)\n"
    "  --money M     the money held at the start (default: the game's start money)\n"
    "  --strategy    which storage of a row is bought: the first of the cheapest (default), the first\n"
    "                lucky one (else the cheapest), or one at random\n";

// The storage points of the yard's row (the StorageRow template).
constexpr int kRowSize = 3;

// The columns, in order; docs/economy.md describes them and tests hold them stable.
constexpr const char* kHeader =
    "level,storage,unlock_price,value,lucky,money_before,money_after,item_count,item_prices,row_values,row_lucky";

enum class Strategy { Cheapest, LuckyFirst, Random };

// Returns 2, which sets bad arguments apart from the 1 that RunEconomy returns for unreadable
// tuning or an unwritable CSV.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "storage-yard economy: %s\n\n%s", problem.c_str(), kUsage);
    return 2;
}

// Accepts the text only when all of it is one number: from_chars must succeed and also stop at the
// very end. So "12x", an empty text and a value too large for T all fail.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One storage of the current row. RunEconomy reuses the same slots level after level, so each pass
// must set all three fields.
struct Drawn {
    bool lucky = false;
    int value = 0;
    std::vector<int> prices;
};

// Closes the CSV if RunEconomy is left before it releases the handle to its own checked fclose.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Checks the arguments, loads the tuning, then makes one loop pass a level: price the row, draw
// its storages, buy one, sell its items, write a line. Only held, paidBefore, lastPrice,
// extraLucky and the chooser's state carry over from one level to the next.
int RunEconomy(const std::vector<std::string>& args) {
    // Stands for "not given"; the accepted range starts at 1, so no valid value collides with it.
    long long levels = -1;
    bool haveSeed = false;
    uint64_t seed = 0;
    bool haveMoney = false;
    float startMoney = 0;
    Strategy strategy = Strategy::Cheapest;
    std::string csvPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a != "--levels" && a != "--seed" && a != "--money" && a != "--strategy" && a != "--csv")
            return Usage("unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        // Steps past the value, so the loop does not read it as an argument of its own.
        const std::string& v = args[++i];
        if (a == "--levels") {
            if (!ParseNumber(v, levels) || levels < 1 || levels > 100000000)
                return Usage("--levels needs a whole number from 1 to 100000000, not '" + v + "'");
        } else if (a == "--seed") {
            if (!ParseNumber(v, seed)) return Usage("--seed needs a whole number, not '" + v + "'");
            haveSeed = true;
        } else if (a == "--money") {
            double m = 0;
            // Written as !(m >= 0) so that NaN, which from_chars can parse, is refused too. The
            // upper limit turns away infinity and keeps the cast to float in range.
            if (!ParseNumber(v, m) || !(m >= 0) || m > 3.4e38)
                return Usage("--money needs a number of credits of 0 or more, not '" + v + "'");
            startMoney = static_cast<float>(m);
            haveMoney = true;
        } else if (a == "--strategy") {
            if (v == "cheapest")
                strategy = Strategy::Cheapest;
            else if (v == "lucky-first")
                strategy = Strategy::LuckyFirst;
            else if (v == "random")
                strategy = Strategy::Random;
            else
                return Usage("--strategy is cheapest, lucky-first or random, not '" + v + "'");
        } else {
            if (v.empty()) return Usage("--csv needs a file name");
            csvPath = v;
        }
    }
    if (levels < 0) return Usage("--levels is required");
    if (!haveSeed) return Usage("--seed is required");
    if (csvPath.empty()) return Usage("--csv is required");

    auto* parameters = engine::Assets::Load<GameParameters>("GameParameters");
    auto* money = engine::Assets::Load<Currency>("Money");
    if (!parameters || !money || !engine::Assets::Failures().empty()) {
        std::fprintf(stderr, "storage-yard economy: cannot read the tuning (GameParameters, Money) under %s\n",
                     engine::Assets::Folder().c_str());
        return 1;
    }
    if (!parameters->ParseItemsSpawnData() ||
        (parameters->uaScenario && !parameters->uaScenario->ParseStoragesData())) {
        std::fprintf(stderr, "storage-yard economy: the tuning is broken (errors above)\n");
        return 1;
    }

    // Opened only once the tuning has parsed, because "w" empties an existing file: a run with
    // broken tuning leaves an earlier CSV as it was.
    std::unique_ptr<std::FILE, FileCloser> csv(std::fopen(csvPath.c_str(), "w"));
    if (!csv) {
        std::fprintf(stderr, "storage-yard economy: cannot write '%s'\n", csvPath.c_str());
        return 1;
    }
    std::fprintf(csv.get(), "%s\n", kHeader);

    const std::vector<float> spawnProbabilities = Pricing::SpawnProbabilities(*parameters);
    std::vector<float> listPrices;
    // A null kind keeps its slot with price 0, so that an index from DrawItemKind means the same
    // entry here as in itemsData.
    for (const auto& kind : parameters->itemsData) listPrices.push_back(kind ? kind->price : 0.0f);
    const int kinds = static_cast<int>(parameters->itemsData.size());

    // A fresh install: nothing paid yet, no extra luck, at least the start money (as the game's
    // floor at start-up gives).
    float held = haveMoney ? startMoney : money->startValue;
    // Raises a smaller --money to the start value: with a start value of 100, --money 40 begins at
    // 100.
    if (held < money->startValue) held = money->startValue;
    bool paidBefore = false;
    int lastPrice = 0;
    float extraLucky = 0.0f;
    // The random strategy has its own generator, set up with -1, which is no level of the loop.
    // Picking a storage therefore takes nothing from the draws that make up a row.
    EconomyDraws chooser(seed ^ 0x5EED5EED5EED5EEDull, -1);

    std::vector<Drawn> row(kRowSize);
    std::vector<float> drawnList;
    std::string line;
    long long losingRows = 0;
    // Started after loading and parsing, so the reported rate covers the level loop alone, CSV
    // lines included.
    const auto started = std::chrono::steady_clock::now();
    for (long long n = 0; n < levels; ++n) {
        const int level = static_cast<int>(n + 1);
        // Made anew from the seed and the level, so no generator state passes between levels. The
        // pricing calls below share it, so changing their order can change the CSV a seed gives.
        EconomyDraws draws(seed, level);
        const int price = Pricing::UnlockPrice(*parameters, paidBefore, lastPrice, held);
        const std::vector<UAStorageData>* scripted =
            parameters->uaScenario ? parameters->uaScenario->StoragesFor(level) : nullptr;
        const int luckyIndex = Pricing::LuckyIndex(kRowSize, draws);
        for (int i = 0; i < kRowSize; ++i) {
            Drawn& d = row[static_cast<size_t>(i)];
            // A script may cover part of the row: with one scripted storage, slot 0 follows the
            // script and slots 1 and 2 are drawn.
            const UAStorageData* data =
                scripted && static_cast<size_t>(i) < scripted->size() ? &(*scripted)[static_cast<size_t>(i)] : nullptr;
            d.lucky = Pricing::IsLucky(i, luckyIndex, extraLucky, draws);
            // Replaces the answer instead of skipping the call above, so IsLucky still takes
            // whatever draws it needs for a scripted storage.
            if (data) d.lucky = data->isLucky;
            // In the storage's order: the item count, the value, then the item kinds.
            const int entry = data ? -1 : Pricing::DrawSpawnDataIndex(spawnProbabilities, draws);
            d.value = Pricing::FloorValue(*parameters, Pricing::DrawValue(*parameters, d.lucky, price, draws));
            drawnList.clear();
            if (data) {
                for (const auto& kind : data->items) drawnList.push_back(kind ? kind->price : 0.0f);
            } else {
                // An entry below 0 gives no items, and so does an empty itemsData; the storage
                // then sells nothing, yet its price is still paid.
                const int count = entry < 0 ? 0 : parameters->itemsSpawnData[static_cast<size_t>(entry)].itemCount;
                for (int j = 0; j < count && kinds > 0; ++j)
                    drawnList.push_back(listPrices[static_cast<size_t>(Pricing::DrawItemKind(kinds, draws))]);
            }
            // The list prices only go in as input; what comes back is what the items sell for.
            d.prices = Pricing::SharePrices(drawnList, d.value);
        }

        // Every storage of a row has the same price, so the cheapest is the first of the row.
        int bought = 0;
        // Without a lucky storage in the row, bought stays 0, the same pick as the cheapest
        // strategy.
        if (strategy == Strategy::LuckyFirst) {
            for (int i = 0; i < kRowSize; ++i)
                if (row[static_cast<size_t>(i)].lucky) {
                    bought = i;
                    break;
                }
        } else if (strategy == Strategy::Random) {
            bought = chooser.Range(0, kRowSize);
        }
        const Drawn& b = row[static_cast<size_t>(bought)];
        const float before = held;
        // Paid at the pad, then every item sells at its price.
        held = held - static_cast<float>(price);
        // With 500 held, a price of 120 and items at 60 and 90, the level ends at 500 - 120 + 150
        // = 530.
        for (int p : b.prices) held += static_cast<float>(p);
        // Compares the drawn value, not the sum of the item prices; a value equal to the price is
        // no loss.
        if (b.value < price) ++losingRows;
        // Set only after the whole row is priced and drawn, so this purchase affects the next
        // level's price and luck, not its own row.
        paidBefore = true;
        lastPrice = price;
        extraLucky = Pricing::ExtraLuckyAfterOpening(*parameters, extraLucky, b.lucky);

        // Room for the widest line: each %.0f of a float takes at most 40 characters with its
        // sign, and the other numbers and commas stay under 80.
        char head[160];
        std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,%.0f,%.0f,%zu,", level, bought, price, b.value,
                      b.lucky ? 1 : 0, static_cast<double>(before), static_cast<double>(held), b.prices.size());
        line.assign(head);
        for (size_t j = 0; j < b.prices.size(); ++j) {
            if (j) line += ';';
            line += std::to_string(b.prices[j]);
        }
        // The first pass writes row_values and the second row_lucky, for example
        // ",120;80;95,0;1;0".
        for (int pass = 0; pass < 2; ++pass) {
            line += ',';
            for (int i = 0; i < kRowSize; ++i) {
                if (i) line += ';';
                const Drawn& d = row[static_cast<size_t>(i)];
                line += pass == 0 ? std::to_string(d.value) : (d.lucky ? "1" : "0");
            }
        }
        line += '\n';
        std::fputs(line.c_str(), csv.get());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Flushed first, so that buffered lines that fail to reach the file show up here rather than
    // going unnoticed.
    const bool wrote = std::fflush(csv.get()) == 0 && !std::ferror(csv.get());
    // release() keeps FileCloser from closing the file a second time. The fclose stands first in
    // the condition so that it runs even when an earlier write failed.
    if (std::fclose(csv.release()) != 0 || !wrote) {
        std::fprintf(stderr, "storage-yard economy: cannot write '%s'\n", csvPath.c_str());
        return 1;
    }
    std::printf("%lld levels in %.3f s: %.0f levels a second; %lld rows lost money; final money %.0f\n", levels,
                seconds, seconds > 0 ? static_cast<double>(levels) / seconds : 0.0, losingRows,
                static_cast<double>(held));
    return 0;
}

}  // namespace

SY_APP_COMMAND(economy, "economy",
               "simulate the economy level by level into a CSV (--levels N --seed S --csv FILE ...)",
               RunEconomy);
