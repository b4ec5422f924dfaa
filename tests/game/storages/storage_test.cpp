#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/render/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/presentation/text_plate.h"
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
    long long ItemPriceSum(const Storage& s) const {
        long long sum = 0;
        for (const auto& item : s.items) sum += item->price;
        return sum;
    }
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

// A long price widens its plate up to the room beside the next pad; the longest still fits it.
TEST_F(StorageTest, ThePricePlateFitsLongPrices) {
    float lastWidth = 0;
    for (const float held : {110.0f, 1234567.0f, 3e9f}) {
        SCOPED_TRACE(held);
        money->SetValue(held);
        Storage* s = MakeStorage();
        s->Init(parameters, false, nullptr);
        world->Tick(0.02f);
        engine::Text* label = s->unlockArea->priceText.Get();
        auto* plate = label->transform()->parent()->sceneObject()->GetComponent<StorageYard::TextPlate>();
        ASSERT_NE(plate, nullptr);
        const float width = plate->GetComponent<engine::RectTransform>()->sizeDelta().x;
        const float drawn = label->FittedFontSize(label->rectTransform()->rect().size());
        EXPECT_GE(width, lastWidth);
        EXPECT_LE(width, plate->maxWidth);
        EXPECT_LE(label->font()->MeasureLine(label->text, drawn), width);
        EXPECT_GE(drawn, label->minFontSize);
        if (held < 1000) {
            EXPECT_EQ(width, plate->AuthoredWidth());
            EXPECT_EQ(drawn, label->fontSize);
        }
        lastWidth = width;
        world->Destroy(s->sceneObject());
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
    for (int i = 0; i < 40; ++i) {
        Storage* common = MakeStorage();
        common->Init(parameters, false, nullptr);
        EXPECT_GE(common->totalValue(), 160);
        EXPECT_LE(common->totalValue(), 240);
        EXPECT_EQ(ItemPriceSum(*common), common->totalValue()) << "item prices add up to the value";
        world->Destroy(common->sceneObject());
    }
    Storage* lucky = MakeStorage();
    lucky->Init(parameters, true, nullptr);
    EXPECT_EQ(lucky->unlockPrice(), 200);
    EXPECT_EQ(lucky->totalValue(), 600);
    EXPECT_TRUE(Logged("Lucky storage!!!"));
    EXPECT_TRUE(Logged("totalValue before = 600"));
    EXPECT_EQ(ItemPriceSum(*lucky), 600);
}

TEST_F(StorageTest, AValueBelowTheMinimumSaysBlepAndBecomesTheMinimum) {
    money->SetValue(50);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    EXPECT_EQ(s->unlockPrice(), 50);
    EXPECT_EQ(s->totalValue(), 100);
    EXPECT_TRUE(Logged("Common storage..."));
    EXPECT_TRUE(Logged("blep"));
    EXPECT_TRUE(Logged("totalValue after = 100"));
    EXPECT_EQ(ItemPriceSum(*s), 100);
}

// Scripted contents: exactly the listed kinds, in spawn-point order, priced by their share of the
// list prices.
TEST_F(StorageTest, ScriptedItemsArePricedByTheirShareOfTheListPrices) {
    auto* cheap = static_cast<StorageYard::ItemData*>(
        engine::Assets::Add("test/Cheap", std::make_unique<StorageYard::ItemData>()));
    cheap->price = 1;
    cheap->itemTemplate = engine::Assets::LoadTemplate("items/Vase");
    auto* dear = static_cast<StorageYard::ItemData*>(
        engine::Assets::Add("test/Dear", std::make_unique<StorageYard::ItemData>()));
    dear->price = 2;
    dear->itemTemplate = engine::Assets::LoadTemplate("items/Guitar");
    parameters->luckyStorageValueMultiplier = 1;
    money->SetValue(400);
    StorageYard::UAStorageData data;
    data.isLucky = true;
    data.items = {cheap, cheap, dear};

    Storage* s = MakeStorage();
    s->Init(parameters, false, &data);
    ASSERT_EQ(s->items.size(), 3u);
    EXPECT_EQ(s->totalValue(), 400);
    EXPECT_EQ(s->items[0]->price, 100);
    EXPECT_EQ(s->items[1]->price, 100);
    EXPECT_EQ(s->items[2]->price, 200);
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

// Whole-credit prices: the whole part of each share, the credits left over to the largest
// fractions (the earlier item on a tie), so that they add up to the value exactly.
TEST_F(StorageTest, ItemPricesAreWholeSharesThatAddUpToTheValue) {
    struct Case {
        std::vector<float> listPrices;
        int value;
        std::vector<int> prices;
    };
    const Case cases[] = {
        {{1, 1, 2}, 400, {100, 100, 200}},
        {{1, 1, 1}, 100, {34, 33, 33}},
        {{1, 1, 1}, 101, {34, 34, 33}},
        {{40, 55, 35}, 300, {92, 127, 81}},
        {{150, 120, 110, 90, 70, 35}, 100, {26, 21, 19, 16, 12, 6}},
        {{1, 2}, INT_MAX, {715827882, 1431655765}},
        {{0, 0, 0}, 10, {4, 3, 3}},  // no list prices to share by: equal shares
        {{5, 5}, 0, {0, 0}},
        {{}, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " over " + std::to_string(c.listPrices.size()) + " items");
        EXPECT_EQ(Storage::SharePrices(c.listPrices, c.value), c.prices);
    }

    // Any catalogue draw: the sum is the value and each price is within a credit of its share.
    for (int round = 0; round < 500; ++round) {
        std::vector<float> list;
        const int n = engine::Random::Range(1, 10);
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            list.push_back(engine::Random::Range(0.5f, 400.0f));
            sum += list.back();
        }
        const int value = engine::Random::Range(1, 2000000000);
        const std::vector<int> prices = Storage::SharePrices(list, value);
        long long total = 0;
        for (int j = 0; j < n; ++j) {
            total += prices[size_t(j)];
            const double share = double(list[size_t(j)]) / sum * value;
            EXPECT_LT(std::abs(prices[size_t(j)] - share), 1.0) << "round " << round << " item " << j;
        }
        EXPECT_EQ(total, value) << "round " << round;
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

// A scripted flag wins over the manager's draw, for the look at the opening and for the value alike:
// a storage that opens gold pays three times its price, one that opens plain pays 0.8 to 1.2 times.
TEST_F(StorageTest, AScriptedFlagDecidesBothTheLookAndTheValue) {
    struct Case {
        bool drawn;
        bool scripted;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("drawn ") + (c.drawn ? "lucky" : "common") + ", scripted " +
                     (c.scripted ? "lucky" : "common"));
        haptics->Clear();
        log->Clear();
        money->SetValue(200);
        parameters->extraLuckyProbability.SetValue(0.6f);
        StorageYard::UAStorageData data;
        data.isLucky = c.scripted;
        for (const char* kind : {"items/Lamp", "items/Chair", "items/Vase"})
            data.items.emplace_back(engine::Assets::Load<StorageYard::ItemData>(kind));
        Storage* s = MakeStorage();
        s->Init(parameters, c.drawn, &data);
        EXPECT_EQ(s->isLucky(), c.scripted);
        EXPECT_TRUE(Logged(c.scripted ? "Lucky storage!!!" : "Common storage..."));
        if (c.scripted) {
            EXPECT_EQ(s->totalValue(), 600);
        } else {
            EXPECT_GE(s->totalValue(), 160);
            EXPECT_LE(s->totalValue(), 240);
        }
        EXPECT_EQ(ItemPriceSum(*s), s->totalValue());

        const engine::Color exterior = s->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]);
        Open(*s);
        EXPECT_FLOAT_EQ(parameters->extraLuckyProbability.Value(), c.scripted ? 0.0f : 0.8f);
        EXPECT_EQ(Played(HapticPattern::Success), c.scripted ? 1 : 0);
        EXPECT_EQ(s->shineFX->isPlaying(), c.scripted);
        EXPECT_EQ(s->luckyTextFX->isPlaying(), c.scripted);
        Run(0.6f);
        // The shine sweeps the outside of a lucky storage's walls, and of no other.
        ASSERT_NE(s->lightRay.Get(), nullptr);
        EXPECT_EQ(s->lightRay->sceneObject()->activeInHierarchy(), c.scripted);
        EXPECT_EQ(s->wallsExteriorMaterial()->HasFloat(engine::Material::kLightRayOffset), c.scripted);
        if (c.scripted) {
            EXPECT_GT(s->lightRay->valueToLerp, s->lightRay->startValue) << "on its way across";
        }
        const engine::Color gold = s->luckyStorageMaterial->GetColor(Storage::colorNames[0]);
        EXPECT_EQ(s->floorMaterial()->GetColor(Storage::colorNames[0]) == gold, c.scripted);
        EXPECT_EQ(s->wallsInteriorMaterial()->GetColor(Storage::colorNames[0]) == gold, c.scripted);
        EXPECT_EQ(s->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]), c.scripted ? gold : exterior);
        world->Destroy(s->sceneObject());
    }
}

// The sell-out is raised by the last sale, not one before it and not again after it, for every
// item count a storage can hold; when it is raised the storage already reads as sold out.
TEST_F(StorageTest, TheLastSaleRaisesTheSellOutOnce) {
    money->SetValue(300);
    for (size_t n : {3u, 4u, 5u}) {
        SCOPED_TRACE(std::to_string(n) + " items");
        StorageYard::UAStorageData data;
        for (size_t j = 0; j < n; ++j) data.items.emplace_back(engine::Assets::Load<StorageYard::ItemData>("items/Lamp"));
        Storage* s = MakeStorage();
        s->Init(parameters, false, &data);
        ASSERT_EQ(s->items.size(), n);
        std::vector<int> soldAtEvent;
        engine::Delegate<> record([&] {
            EXPECT_TRUE(s->SoldOut());
            soldAtEvent.push_back(s->soldItemCount());
        });
        Storage::OnAllItemsSold.Add(record);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_FALSE(s->SoldOut());
            s->items[i]->OnSold();
            EXPECT_EQ(s->soldItemCount(), int(i + 1));
            EXPECT_EQ(soldAtEvent.size(), i + 1 == n ? 1u : 0u) << "after sale " << i + 1;
        }
        EXPECT_TRUE(s->SoldOut());
        // A sold item that reports its sale again does not sell the storage out a second time.
        s->items[0]->OnSold();
        EXPECT_EQ(soldAtEvent, std::vector<int>{int(n)});
        Storage::OnAllItemsSold.Remove(record);
        world->Destroy(s->sceneObject());
    }
}

// An item taken out of its storage (carried, on a slot) may outlive it, as when a row is sent away:
// a sale then reaches no destroyed storage, and the item no longer holds the storage's handler.
TEST_F(StorageTest, AnItemThatOutlivesItsStorageNoLongerCallsIt) {
    money->SetValue(300);
    Storage* s = MakeStorage();
    s->Init(parameters, false, nullptr);
    ASSERT_FALSE(s->items.empty());
    StorageYard::StorageItem* item = s->items[0].Get();
    ASSERT_NE(item, nullptr);
    item->transform()->SetParent(nullptr);
    EXPECT_EQ(item->onSold.RuntimeListenerCount(), 1u);
    int sellOuts = 0;
    engine::Delegate<> record([&] { ++sellOuts; });
    Storage::OnAllItemsSold.Add(record);
    world->Destroy(s->sceneObject());
    Run(0.1f);  // the storage is destroyed and freed; the item lives on
    EXPECT_EQ(item->onSold.RuntimeListenerCount(), 0u);
    item->OnSold();
    EXPECT_EQ(sellOuts, 0);
    Storage::OnAllItemsSold.Remove(record);
    world->Destroy(item->sceneObject());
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
