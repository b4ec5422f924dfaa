#pragma once

#include <cstdint>
#include <vector>

namespace StorageYard {

class GameParameters;

// The draws of one row's economy (which storages are lucky, their values, item counts and kinds)
// come from a stream of their own, made from the run's seed and the level number: a row's economy
// then depends on nothing else the game draws (money packs, particles), and the economy simulator
// draws the very same rows without a world.
class EconomyDraws {
public:
    EconomyDraws(uint64_t seed, int level);
    float Value();                     // uniform in [0, 1]
    float Range(float min, float max); // both ends inclusive
    int Range(int min, int max);       // min inclusive, max exclusive; min when max <= min

private:
    uint64_t Next();
    uint64_t state_;
};

// The pricing rules every storage follows; the storages and the economy simulator both call these.
namespace Pricing {

// Truncation toward zero; values beyond the int range saturate instead of being undefined.
int TruncateToInt(float value);

// A storage's unlock price: 1.1 x the last price paid (minValue when that comes to 0; the whole
// money held on a first purchase), never more than the money held.
int UnlockPrice(const GameParameters& parameters, bool paidBefore, int lastPrice, float money);

// Which storage of a row of `count` is lucky for sure.
int LuckyIndex(int count, EconomyDraws& draws);
// Whether storage `index` is lucky: the sure one, or by the extra lucky probability.
bool IsLucky(int index, int luckyIndex, float extraLuckyProbability, EconomyDraws& draws);

// The value drawn for a storage of this price (3 x for a lucky one, 0.8 to 1.2 x otherwise)...
int DrawValue(const GameParameters& parameters, bool lucky, int price, EconomyDraws& draws);
// ... and the value it gets: at least minValue.
int FloorValue(const GameParameters& parameters, int drawnValue);

// The extra lucky probability after opening a storage: back to 0 after a lucky one, up by
// luckyProbabilityIncrease after a plain one.
float ExtraLuckyAfterOpening(const GameParameters& parameters, float current, bool lucky);

// Which entry a weighted draw picks, given the running sums of the weights: the first whose sum
// is strictly greater than the draw, or the last one (a draw of the whole total); -1 for none.
int SpawnDataIndexFor(const std::vector<float>& spawnProbabilities, float draw);
// The entry of itemsSpawnData (by its running sums) a storage's item count comes from; -1 for none.
int DrawSpawnDataIndex(const std::vector<float>& spawnProbabilities, EconomyDraws& draws);
// The running sums of the chance weights of parameters.itemsSpawnData.
std::vector<float> SpawnProbabilities(const GameParameters& parameters);
// An index into a catalogue of `kinds` item kinds.
int DrawItemKind(int kinds, EconomyDraws& draws);

// Whole-credit prices for items with these list prices that add up to exactly `value`: each
// the whole part of its share of the list prices, the remainder one credit each to the largest
// fractions, the earlier item first on a tie. Items of one kind may differ by one credit.
std::vector<int> SharePrices(const std::vector<float>& listPrices, int value);

}  // namespace Pricing
}  // namespace StorageYard
