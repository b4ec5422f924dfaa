/*
 * Drives storages directly through Init, their unlock event and their items, without a player or a
 * manager. A test sets money and tuning first, because Init derives the price, the value and the
 * items from them, then makes a storage with MakeStorage and passes Init the lucky flag and
 * optional scripted contents. Open stands in for a completed purchase, after which time is run so
 * that colours and fades settle. The world, the recorders and the tuning asset come from
 * StorageWorldTest.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/ua_storage_data.h"
#include "game/storages/storage.h"
#include "game/trade/storage_item.h"
#include "storage_world.h"

namespace {

using engine::HapticPattern;
using StorageYard::Storage;
using StorageYard::StorageItem;

class StorageTest : public sy_test::StorageWorldTest {
protected:
    // Prices are float shares of an int total, so callers compare this sum with a small tolerance.
    float ItemPriceSum(const Storage& s) const {
        float sum = 0;
        for (const auto& item : s.items) sum += item->price;
        return sum;
    }
    // Raises the pad's event directly, which skips the wait and the payment; money is therefore
    // unchanged by the pad.
    void Open(Storage& s) { s.unlockArea->onUnlock.Invoke(); }
};

// The first row of a fresh install costs the money held; later rows cost 1.1 x the last price
// paid, never more than the money held; a last price of 0 falls back to minValue.
TEST_F(StorageTest, PricesFromTheLastPricePaidCappedByTheMoney) {
    struct Case {
        int lastPrice;  // -1: never paid
        float money;
        int price;
    };
    // With 1000 paid last, 1.1 x gives 1100, which 5000 covers but 700 caps at 700. A last price
    // of 0 gives the minimum of 100, which 40 caps again. Holding 123.9 gives 123, since a price
    // is a whole number and may not exceed the money.
    const Case cases[] = {{-1, 500, 500}, {1000, 5000, 1100}, {1000, 700, 700}, {0, 5000, 100}, {0, 40, 40},
                          {-1, 123.9f, 123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastPrice) + " " + std::to_string(c.money));
        // Removes what the previous case saved, so that -1 really means never paid. The text has
        // to match the key behind lastStorageUnlockPrice.
        engine::Prefs::DeleteKey("lastStorageUnlockPrice");
        if (c.lastPrice >= 0) parameters->lastStorageUnlockPrice.SetValue(c.lastPrice);
        money->SetValue(c.money);
        Storage* s = MakeStorage();
        s->Init(parameters, false, nullptr);
        EXPECT_EQ(s->unlockPrice(), c.price);
        EXPECT_EQ(s->unlockArea->price, c.price);
        EXPECT_EQ(s->unlockArea->priceText->text, std::to_string(c.price));
        // The log is not cleared between cases, but the six prices all differ and Logged compares
        // whole messages, so an earlier case cannot satisfy this check.
        EXPECT_TRUE(Logged("Storage unlock price is: " + std::to_string(c.price)));
        EXPECT_EQ(money->Value(), c.money) << "pricing takes no money";
    }
}

// Far beyond the int range the price saturates instead of wrapping.
TEST_F(StorageTest, AHugeLastPriceSaturates) {
    // 1.1 x INT_MAX is about 2.36e9 and the money is 3e9, so both lie above the int range and the
    // cap by money does not hide the overflow.
    parameters->lastStorageUnlockPrice.SetValue(INT_MAX);
    money->SetValue(3e9f);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    EXPECT_EQ(s->unlockPrice(), INT_MAX);
}

TEST_F(StorageTest, ValuesAreThreeTimesTheLuckyPriceAndWithinTheRatiosOtherwise) {
    money->SetValue(200);
    // The common ratio is random, so the bounds are tried on forty storages, each destroyed before
    // the next is made.
    for (int i = 0; i < 40; ++i) {
        Storage* common = MakeStorage();
        common->Init(parameters, false, nullptr);
        EXPECT_GE(common->totalValue(), 160);
        EXPECT_LE(common->totalValue(), 240);
        EXPECT_NEAR(ItemPriceSum(*common), float(common->totalValue()), 0.01f) << "item prices add up to the value";
        world->Destroy(common->sceneObject());
    }
    Storage* lucky = MakeStorage();
    lucky->Init(parameters, true, nullptr);
    EXPECT_EQ(lucky->unlockPrice(), 200);
    EXPECT_EQ(lucky->totalValue(), 600);
    EXPECT_TRUE(Logged("Lucky storage!!!"));
    EXPECT_TRUE(Logged("totalValue before = 600"));
    EXPECT_NEAR(ItemPriceSum(*lucky), 600.0f, 0.01f);
}

// At a price of 50 even the highest common ratio, 1.2, gives 60. Every draw is thus below the
// minimum of 100, and the test does not depend on the seed.
TEST_F(StorageTest, AValueBelowTheMinimumSaysBlepAndBecomesTheMinimum) {
    money->SetValue(50);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    EXPECT_EQ(s->unlockPrice(), 50);
    EXPECT_EQ(s->totalValue(), 100);
    EXPECT_TRUE(Logged("Common storage..."));
    EXPECT_TRUE(Logged("blep"));
    EXPECT_TRUE(Logged("totalValue after = 100"));
    EXPECT_NEAR(ItemPriceSum(*s), 100.0f, 0.01f);
}

// Scripted contents: exactly the listed kinds, in spawn-point order, priced by their share of the
// list prices; a kind listed twice yields two items of equal price.
TEST_F(StorageTest, ScriptedItemsArePricedByTheirShareOfTheListPrices) {
    auto* cheap = static_cast<StorageYard::ItemData*>(
        engine::Assets::Add("test/Cheap", std::make_unique<StorageYard::ItemData>()));
    cheap->price = 1;
    cheap->itemTemplate = engine::Assets::LoadTemplate("items/Vase");
    auto* dear = static_cast<StorageYard::ItemData*>(
        engine::Assets::Add("test/Dear", std::make_unique<StorageYard::ItemData>()));
    dear->price = 2;
    dear->itemTemplate = engine::Assets::LoadTemplate("items/Guitar");
    // A multiplier of 1 makes the lucky value equal to the price, so the total is exactly 400 with
    // no random ratio in it.
    parameters->luckyStorageValueMultiplier = 1;
    money->SetValue(400);
    StorageYard::UAStorageData data;
    data.isLucky = false;
    data.items = {cheap, cheap, dear};

    Storage* s = MakeStorage();
    // The two flags disagree on purpose: the value follows the one passed to Init, while isLucky
    // follows the script.
    s->Init(parameters, true, &data);
    EXPECT_FALSE(s->isLucky()) << "the scripted flag wins";
    ASSERT_EQ(s->items.size(), 3u);
    EXPECT_EQ(s->totalValue(), 400) << "valued by the flag given to Init";
    // The list prices 1, 1 and 2 add up to 4, so the shares of 400 are 100, 100 and 200.
    EXPECT_FLOAT_EQ(s->items[0]->price, 100);
    EXPECT_FLOAT_EQ(s->items[1]->price, 100);
    EXPECT_FLOAT_EQ(s->items[2]->price, 200);
    EXPECT_EQ(s->items[2]->GetName(), "Guitar");
    EXPECT_TRUE(Logged("Spawning 3 items for a total value of 400"));
    // At the spawn points of the three-item set, turned to face the front, inside the content.
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(s->items[j]->transform()->parent(), s->content.Get());
        EXPECT_LT(engine::Vector3::Distance(s->items[j]->transform()->position(),
                                            s->spawnPositions[2].spawnPoints[j]->position()),
                  1e-4f);
    }
}

// The running sums of the weights 1, 1, 2 are 1, 2, 4: a draw picks the first entry whose sum is
// strictly greater, and a draw of the whole total the last entry.
TEST_F(StorageTest, WeightDrawBoundariesPickTheNextEntry) {
    const std::vector<float> sums{1, 2, 4};
    struct Case {
        float draw;
        int index;
    };
    // A draw of 1 is not below the sum 1, so it moves on to entry 1, whose sum is 2. A draw of 4
    // is below none of the sums and falls back to the last entry, 2.
    for (const Case& c : {Case{0, 0}, Case{0.999f, 0}, Case{1, 1}, Case{1.999f, 1}, Case{2, 2}, Case{3.999f, 2},
                          Case{4, 2}}) {
        EXPECT_EQ(Storage::SpawnDataIndexFor(sums, c.draw), c.index) << c.draw;
    }
    // An empty list has no entry to pick and gives -1, which must not be used as an index.
    EXPECT_EQ(Storage::SpawnDataIndexFor({}, 0), -1);

    // Drawn for real, the counts follow the weights.
    money->SetValue(300);
    // Indexed by the number of items in a storage; the fixture's sets hold 3, 4 or 5, so six slots
    // are enough.
    int counts[6] = {};
    for (int i = 0; i < 400; ++i) {
        Storage* s = MakeStorage();
        s->Init(parameters, true, nullptr);
        ++counts[s->items.size()];
        world->Destroy(s->sceneObject());
        if (i % 50 == 0) world->Tick(0.02f);
    }
    EXPECT_EQ(counts[3] + counts[4] + counts[5], 400);
    // Weight 2 of 4 gives one half and weight 1 of 4 one quarter. Over 400 draws the standard
    // deviation is about 0.025 and 0.022, so both margins are more than three deviations wide.
    EXPECT_NEAR(counts[5] / 400.0, 0.5, 0.08);
    EXPECT_NEAR(counts[3] / 400.0, 0.25, 0.07);
}

TEST_F(StorageTest, OpeningACommonStorageRecoloursItAndRaisesTheLuckyChance) {
    money->SetValue(500);
    parameters->extraLuckyProbability.SetValue(0.2f);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    int purchases = 0;
    // The check sits inside the listener because it concerns the moment of the event, not the
    // state after Open returns.
    s->onPurchase.AddListener([&] {
        ++purchases;
        EXPECT_TRUE(s->Purchased()) << "marked before its event is raised";
    });
    const engine::Color exterior = s->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]);
    EXPECT_EQ(s->roofMaterial()->color().a, 1.0f) << "shown opaque until it opens";
    // Items are black silhouettes until the storage opens; the white checked further down shows
    // their own colours again.
    EXPECT_EQ(s->items[0]->renderers()[0]->materials()[0]->color(), engine::Color::black);

    Open(*s);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(parameters->lastStorageUnlockPrice.Value(), 500);
    // A common opening takes the extra chance from 0.2 to 0.4; a lucky one, in the next test,
    // drops it to 0.
    EXPECT_FLOAT_EQ(parameters->extraLuckyProbability.Value(), 0.4f);
    EXPECT_EQ(Played(HapticPattern::MediumImpact), 1);
    // Long enough for the recolouring and the roof fade to end, so the exact colours can be
    // compared.
    Run(0.6f);
    // Each colour name is looked up by itself, so this accepts any listed material as its source
    // and does not require one material to supply them all.
    auto isOneOf = [](engine::Color c, const std::vector<engine::Ref<engine::Material>>& sources, const char* name) {
        for (const auto& m : sources)
            if (m->GetColor(name) == c) return true;
        return false;
    };
    for (const char* name : Storage::colorNames) {
        EXPECT_TRUE(isOneOf(s->floorMaterial()->GetColor(name), s->normalFloorMaterials, name)) << name;
        EXPECT_TRUE(isOneOf(s->wallsInteriorMaterial()->GetColor(name), s->normalWallsMaterials, name)) << name;
    }
    EXPECT_EQ(s->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]), exterior) << "only lucky ones turn gold";
    EXPECT_EQ(s->roofMaterial()->color().a, 0.0f) << "faded back to its authored colour";
    for (const auto& item : s->items) EXPECT_EQ(item->renderers()[0]->materials()[0]->color(), engine::Color::white);
    // Its own copies: a second storage keeps the template's colours.
    Storage* other = MakeStorage({6, 0, 0});
    EXPECT_NE(other->floorMaterial()->GetColor(Storage::colorNames[0]), s->floorMaterial()->GetColor(Storage::colorNames[0]));
}

// A storage scripted lucky that the manager drew as common is valued as a common one, but opens
// as a lucky one.
TEST_F(StorageTest, AScriptedLuckyStorageOpensWithTheLuckyLook) {
    money->SetValue(200);
    parameters->extraLuckyProbability.SetValue(0.6f);
    StorageYard::UAStorageData data;
    data.isLucky = true;
    for (const char* kind : {"items/Lamp", "items/Chair", "items/Vase"})
        data.items.emplace_back(engine::Assets::Load<StorageYard::ItemData>(kind));
    Storage* s = MakeStorage();
    // The opposite mismatch to the scripted test above: common for the value, which stays within
    // 0.8 to 1.2 of 200 instead of 600, but lucky for the look.
    s->Init(parameters, false, &data);
    EXPECT_TRUE(s->isLucky());
    EXPECT_TRUE(Logged("Common storage..."));
    EXPECT_GE(s->totalValue(), 160);
    EXPECT_LE(s->totalValue(), 240);

    Open(*s);
    EXPECT_EQ(parameters->extraLuckyProbability.Value(), 0.0f);
    EXPECT_EQ(Played(HapticPattern::Success), 1);
    EXPECT_TRUE(s->shineFX->isPlaying());
    EXPECT_TRUE(s->luckyTextFX->isPlaying());
    Run(0.6f);
    // The lucky material is the single source here, and unlike a common opening it also recolours
    // the exterior walls.
    const engine::Color gold = s->luckyStorageMaterial->GetColor(Storage::colorNames[0]);
    EXPECT_EQ(s->floorMaterial()->GetColor(Storage::colorNames[0]), gold);
    EXPECT_EQ(s->wallsInteriorMaterial()->GetColor(Storage::colorNames[0]), gold);
    EXPECT_EQ(s->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]), gold);
}

TEST_F(StorageTest, TheLastSaleRaisesTheSellOutOnce) {
    money->SetValue(300);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    int soldOut = 0;
    // Kept in a variable because Remove at the end needs the same delegate that was added.
    engine::Delegate<> count([&] { ++soldOut; });
    // The event is static and outlives this storage, while the delegate refers to a local counter,
    // so it has to be removed before the test returns.
    Storage::OnAllItemsSold.Add(count);
    const size_t n = s->items.size();
    for (size_t i = 0; i < n; ++i) {
        // Checked before each sale, so SoldOut cannot turn true until the last item has gone.
        EXPECT_FALSE(s->SoldOut());
        s->items[i]->OnSold();
    }
    EXPECT_TRUE(s->SoldOut());
    EXPECT_EQ(s->soldItemCount(), int(n));
    EXPECT_EQ(soldOut, 1);
    Storage::OnAllItemsSold.Remove(count);
}

// The first pick-up hides the display of every storage that subscribed: an opened one fades it out,
// a closed one, which never showed it, keeps it hidden; storages made afterwards never show it.
TEST_F(StorageTest, TheFirstPickUpEndsThePickUpTutorialEverywhere) {
    money->SetValue(300);
    Storage* opened = MakeStorage();
    Storage* closed = MakeStorage({5, 0, 0});
    opened->Init(parameters, false, nullptr);
    closed->Init(parameters, false, nullptr);
    // Reads the display's opacity: 0 is hidden, 1 fully shown.
    auto alpha = [](Storage* s) { return s->pickUpFTUEDisplay->GetComponent<engine::CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha(opened), 0.0f);
    Open(*opened);
    Run(0.5f);
    EXPECT_EQ(alpha(opened), 1.0f);
    EXPECT_EQ(alpha(closed), 0.0f);

    opened->items[0]->PickUp();
    EXPECT_TRUE(Storage::itemPickUpFTUEComplete.Value());
    // A single tick catches the fade just after it starts. A closed storage that faded from 1 as
    // well would show up here, and would be missed after the half second below.
    world->Tick(0.02f);
    EXPECT_GT(alpha(opened), 0.5f) << "fades out from fully shown";
    EXPECT_EQ(alpha(closed), 0.0f) << "a hint never shown does not flash";
    Run(0.5f);
    EXPECT_EQ(alpha(opened), 0.0f);
    EXPECT_EQ(alpha(closed), 0.0f);

    // Made after the tutorial flag was set, so even opening it leaves its display hidden.
    Storage* later = MakeStorage({10, 0, 0});
    later->Init(parameters, false, nullptr);
    Open(*later);
    Run(0.5f);
    EXPECT_EQ(alpha(later), 0.0f);
}

}  // namespace
