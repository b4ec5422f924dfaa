#include "game/storages/storage_pricing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/flow/game_parameters.h"

namespace StorageYard {
namespace {

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

EconomyDraws::EconomyDraws(uint64_t seed, int level)
    : state_(Mix(seed ^ 0x45434F4E4F4D5921ull) ^ Mix(static_cast<uint64_t>(static_cast<int64_t>(level)))) {}

uint64_t EconomyDraws::Next() {
    // splitmix64: one addition and a mix a draw, cheap enough for a simulator's millions of rows.
    state_ += 0x9E3779B97F4A7C15ull;
    return Mix(state_);
}

float EconomyDraws::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float EconomyDraws::Range(float min, float max) {
    const float t = Value();
    if (t >= 1.0f) return max;
    const float r = min + (max - min) * t;
    if (min <= max) return r < min ? min : (r > max ? max : r);
    return r > min ? min : (r < max ? max : r);
}

int EconomyDraws::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Spans are small (a row, a catalogue): the bias of a 64-bit modulo is far below a draw's worth.
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

namespace Pricing {

int TruncateToInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

int UnlockPrice(const GameParameters& parameters, bool paidBefore, int lastPrice, float money) {
    int price = INT_MAX;
    if (paidBefore) {
        price = TruncateToInt(parameters.unlockValueMultiplier * static_cast<float>(lastPrice));
        if (price == 0) price = TruncateToInt(parameters.minValue);
    }
    if (money < static_cast<float>(price)) price = TruncateToInt(money);
    return price;
}

int LuckyIndex(int count, EconomyDraws& draws) {
    return draws.Range(0, count);
}

bool IsLucky(int index, int luckyIndex, float extraLuckyProbability, EconomyDraws& draws) {
    // Every storage draws, the sure one too, so that each storage's later draws stay in place.
    const bool extra = draws.Value() < extraLuckyProbability;
    return index == luckyIndex || extra;
}

int DrawValue(const GameParameters& parameters, bool lucky, int price, EconomyDraws& draws) {
    const float fprice = static_cast<float>(price);
    // Drawn for a lucky storage too, for the same reason.
    const float ratio = draws.Range(parameters.minValueRatio, parameters.maxValueRatio);
    return lucky ? TruncateToInt(parameters.luckyStorageValueMultiplier * fprice) : TruncateToInt(ratio * fprice);
}

int FloorValue(const GameParameters& parameters, int drawnValue) {
    return parameters.minValue > static_cast<float>(drawnValue) ? TruncateToInt(parameters.minValue) : drawnValue;
}

float ExtraLuckyAfterOpening(const GameParameters& parameters, float current, bool lucky) {
    return lucky ? 0.0f : current + parameters.luckyProbabilityIncrease;
}

int SpawnDataIndexFor(const std::vector<float>& spawnProbabilities, float draw) {
    for (size_t i = 0; i < spawnProbabilities.size(); ++i)
        if (spawnProbabilities[i] > draw) return static_cast<int>(i);
    return static_cast<int>(spawnProbabilities.size()) - 1;
}

int DrawSpawnDataIndex(const std::vector<float>& spawnProbabilities, EconomyDraws& draws) {
    const float total = spawnProbabilities.empty() ? 0.0f : spawnProbabilities.back();
    return SpawnDataIndexFor(spawnProbabilities, draws.Range(0.0f, total));
}

std::vector<float> SpawnProbabilities(const GameParameters& parameters) {
    std::vector<float> sums;
    float total = 0.0f;
    for (const ItemsSpawnData& entry : parameters.itemsSpawnData) {
        total += entry.chanceWeigh;
        sums.push_back(total);
    }
    return sums;
}

int DrawItemKind(int kinds, EconomyDraws& draws) {
    return draws.Range(0, kinds);
}

std::vector<int> SharePrices(const std::vector<float>& listPrices, int value) {
    const size_t n = listPrices.size();
    std::vector<int> prices(n, 0);
    if (n == 0 || value <= 0) return prices;
    double listSum = 0.0;
    for (float p : listPrices) listSum += p > 0.0f ? p : 0.0;
    // Each item gets the whole part of its share; the credits left over go one each to the items
    // with the largest fractions (the earlier item on a tie), so the prices add up to the value.
    std::vector<double> fractions(n, 0.0);
    long long given = 0;
    for (size_t j = 0; j < n; ++j) {
        const double weight = listSum > 0.0 ? (listPrices[j] > 0.0f ? listPrices[j] : 0.0) / listSum
                                            : 1.0 / static_cast<double>(n);
        const double share = weight * static_cast<double>(value);
        const double whole = std::floor(share);
        prices[j] = static_cast<int>(whole);
        fractions[j] = share - whole;
        given += prices[j];
    }
    std::vector<size_t> order(n);
    for (size_t j = 0; j < n; ++j) order[j] = j;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fractions[a] > fractions[b]; });
    // Rounding of the shares can leave the sum a credit off either way; the loop mends both.
    for (size_t k = 0; given < value; ++k, ++given) ++prices[order[k % n]];
    for (size_t k = 0; given > value; ++k) {
        int& price = prices[order[n - 1 - k % n]];
        if (price > 0) {
            --price;
            --given;
        }
    }
    return prices;
}

}  // namespace Pricing
}  // namespace StorageYard
