#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/flow/game_parameters.h"
#include "game/storages/storage_pricing.h"

namespace {

using namespace StorageYard;

// The pricing cases of the game: a fresh install pays the money held, later rows 1.1 x the last
// price, capped by the money; a last price of 0 falls back to minValue; far beyond the int range
// the price saturates.
TEST(StoragePricing, UnlockPrice) {
    GameParameters parameters;
    struct Case {
        bool paidBefore;
        int lastPrice;
        float money;
        int price;
    };
    const Case cases[] = {{false, 0, 500, 500},   {true, 1000, 5000, 1100}, {true, 1000, 700, 700},
                          {true, 0, 5000, 100},   {true, 0, 40, 40},        {false, 0, 123.9f, 123},
                          {true, INT_MAX, 3e9f, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastPrice) + " " + std::to_string(c.money));
        EXPECT_EQ(Pricing::UnlockPrice(parameters, c.paidBefore, c.lastPrice, c.money), c.price);
    }
}

// A row's draws depend on the seed and the level only: the game and the simulator draw the same.
TEST(StoragePricing, EconomyDrawsFollowSeedAndLevel) {
    auto first = [](uint64_t seed, int level) {
        EconomyDraws d(seed, level);
        return std::to_string(d.Value()) + " " + std::to_string(d.Range(0, 1000)) + " " +
               std::to_string(d.Range(0.8f, 1.2f));
    };
    EXPECT_EQ(first(7, 4), first(7, 4));
    EXPECT_NE(first(7, 4), first(7, 5));
    EXPECT_NE(first(7, 4), first(8, 4));
    EconomyDraws d(7, 1);
    for (int i = 0; i < 10000; ++i) {
        const float v = d.Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        const int n = d.Range(0, 3);
        ASSERT_TRUE(n >= 0 && n < 3) << n;
        const float r = d.Range(0.8f, 1.2f);
        ASSERT_TRUE(r >= 0.8f && r <= 1.2f) << r;
    }
    EXPECT_EQ(d.Range(5, 5), 5);
}

TEST(StoragePricing, ExtraLuckResetsAfterALuckyOpening) {
    GameParameters parameters;
    EXPECT_FLOAT_EQ(Pricing::ExtraLuckyAfterOpening(parameters, 0.4f, false), 0.6f);
    EXPECT_FLOAT_EQ(Pricing::ExtraLuckyAfterOpening(parameters, 0.4f, true), 0.0f);
}

}  // namespace
