/*
 * Lets a bot play the shipped yard through a level and checks that the sales drew on the warmed
 * pools alone. The fixture adds the bot once the base set-up has a world; the test then finds both
 * pools by template name, notes their sizes before play and compares the counters afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/world.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "toolkit/pooling/pooler.h"
#include "support/shipped_yard.h"

namespace {

using DrovaneTools::Pooling::ObjectPool;
using DrovaneTools::Pooling::Pooler;

class PooledTradeTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // next lines could use a world that was not built.
        if (HasFatalFailure()) return;
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<StorageYard::AutoplayBot>()->touches = touches;
    }
    static const ObjectPool* PoolOf(const std::string& name) {
        for (const auto& pool : Pooler::Instance()->Pools())
            if (pool->objectTemplate().GetName() == name) return pool.get();
        return nullptr;
    }
};

// Once the yard's pools are warm, a whole level of sales hands out copies and takes them back
// without making a single scene object for them.
TEST_F(PooledTradeTest, ALevelOfAutoplayMakesNoPooledObjectsAfterWarmUp) {
    ASSERT_NE(Pooler::Instance(), nullptr);
    const ObjectPool* packs = PoolOf("trade/MoneyPack");
    const ObjectPool* buyers = PoolOf("trade/Buyer");
    ASSERT_TRUE(packs && buyers) << "the yard warms its pools at start-up";
    const int packCopies = packs->copies();
    const int buyerCopies = buyers->copies();
    EXPECT_GT(packCopies, 0);
    EXPECT_GT(buyerCopies, 0);

    StorageYard::GameController* game = StorageYard::GameController::Instance();
    ASSERT_TRUE(RunUntil([&] { return game->level.Value() == 2; }, 240.0f)) << "the bot completed no level";

    EXPECT_GE(buyers->taken(), 3) << "one buyer per item sold";
    // Each buyer taken goes with a sale of five packs, so three buyers mean 15 packs.
    EXPECT_EQ(packs->taken(), 5 * buyers->taken());
    EXPECT_EQ(packs->objectsCreatedByTakes(), 0u);
    EXPECT_EQ(buyers->objectsCreatedByTakes(), 0u);
    EXPECT_EQ(packs->copies(), packCopies);
    EXPECT_EQ(buyers->copies(), buyerCopies);
    EXPECT_EQ(packs->overflowCopies() + buyers->overflowCopies(), 0);
}

}  // namespace
