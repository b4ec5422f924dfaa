#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/currency.h"
#include "game/trade/item_buyer.h"
#include "game/trade/item_sales_slot.h"
#include "toolkit/tween_animations/do_fade.h"
#include "toolkit/tween_animations/do_local_move_y.h"
#include "trade_world.h"

namespace trade_test {
namespace {

using engine::HapticPattern;
using engine::Vector3;
using StorageYard::ItemBuyer;
using StorageYard::ItemSalesSlot;
using StorageYard::MoneyPack;
using StorageYard::StorageItem;

// The authored sales area at the origin (slots at x = -3, 0, 3), its buyers' lane on a navigation
// mesh, and the player south of it.
class SalesTest : public TradeWorld {
protected:
    void Build() {
        area = Spawn("trade/SalesArea", Vector3::zero);
        slots = area->GetComponentsInChildren<ItemSalesSlot>();
        ASSERT_EQ(slots.size(), 3u);
        AddNavMesh();
        AddPlayer({0, 0, 5});
    }
    ItemSalesSlot* SlotAt(float x) {
        for (ItemSalesSlot* s : slots)
            if (s->transform()->position().x == x) return s;
        return nullptr;
    }
    ItemBuyer* BuyerOf(ItemSalesSlot* slot) {
        return slot->sceneObject()->GetComponentInChildren<ItemBuyer>();
    }
    // Picks up the item lying on the way, then walks into the slot.
    StorageItem* CarryTo(ItemSalesSlot* slot, int price) {
        const Vector3 at = slot->transform()->position();
        StorageItem* item = AddItem("Vase", {at.x, 0, 4}, 0.8f, price);
        WalkTo({at.x, 0, 3.8f});
        WalkTo(at);
        return item;
    }

    engine::SceneObject* area = nullptr;
    std::vector<ItemSalesSlot*> slots;
};

// One sale from the drop to the last money pack, with the default timings and a price of 37.
TEST_F(SalesTest, ASaleOf37CreditsAtOnceAndSendsFivePacksThatArriveTogether) {
    Build();
    ItemSalesSlot* slot = SlotAt(0);
    StorageYard::Currency& money = *slot->currency;
    int placed = 0, sold = 0;
    float dropTime = -1;
    ItemSalesSlot::OnItemPlaced.Add([&](StorageItem*) {
        ++placed;
        dropTime = engine::Time::time();
    });

    StorageItem* item = CarryTo(slot, 37);
    item->onSold.AddListener([&] { ++sold; });
    ASSERT_EQ(slot->item.Get(), item);
    EXPECT_EQ(placed, 1);
    const float moneyBefore = money;

    // The buyer appears one second after the drop, ten units behind the slot.
    while (!BuyerOf(slot) && engine::Time::time() - dropTime < 3)
        Frames(1);
    ItemBuyer* buyer = BuyerOf(slot);
    ASSERT_NE(buyer, nullptr);
    EXPECT_NEAR(engine::Time::time() - dropTime, 1.0f, 2 * kStep);
    EXPECT_EQ(buyer->transform()->position(), Vector3(0, 0, -10));
    const engine::Ref<ItemBuyer> buyerRef(buyer);
    WalkTo({0, 0, 6});  // out of reach of the packs, so that they fly all the way

    // It stops exactly one unit short of the slot, waits a second, then buys.
    float arrival = -1;
    while (!item->transform()->IsChildOf(buyer->itemStacker->transform()) &&
           engine::Time::time() - dropTime < 12) {
        Frames(1);
        const Vector3 at = buyer->transform()->position();
        if (arrival < 0 && at.x == 0.0f && at.z == -1.0f) arrival = engine::Time::time();
        if (arrival < 0) {
            EXPECT_EQ(money.Value(), moneyBefore) << "nothing is paid before the purchase";
        }
    }
    ASSERT_GT(arrival, 0) << "the buyer never arrived";
    const Vector3 stand = buyer->transform()->position();
    EXPECT_FLOAT_EQ(stand.x, 0.0f);
    EXPECT_FLOAT_EQ(stand.z, -1.0f);
    EXPECT_NEAR(engine::Time::time() - arrival, 1.0f, 3 * kStep);

    EXPECT_EQ(sold, 1);
    EXPECT_EQ(money.Value(), moneyBefore + 37.0f) << "credited in full at the purchase";
    EXPECT_EQ(slot->moneyGainText->text, "37");
    ASSERT_EQ(MoneyPack::moneyPacks.size(), 5u);
    float total = 0;
    for (const auto& pack : MoneyPack::moneyPacks) {
        EXPECT_FLOAT_EQ(pack->value, 7.4f);
        total += pack->value;
    }
    EXPECT_NEAR(total, 37.0f, 1e-4f);
    EXPECT_FALSE(slot->Occupied()) << "free for the next drop while the buyer walks away";
    EXPECT_TRUE(buyerRef) << "the buyer is still on its way out";

    // The packs land after half a second and fly in together a quarter of a second later.
    std::vector<std::pair<uint64_t, size_t>> collected;  // frame, packs still live
    MoneyPack::OnCollected.Add(
        [&] { collected.emplace_back(engine::Time::frameCount(), MoneyPack::moneyPacks.size()); });
    haptics->Clear();
    const float saleTime = engine::Time::time();
    engine::Transform* label = slot->moneyVisualMove->transform();
    float largest = 0, highest = 0;
    while (collected.size() < 5 && engine::Time::time() - saleTime < 2) {
        Frames(1);
        largest = std::max(largest, label->localScale().x);
        highest = std::max(highest, label->localPosition().y);
    }
    ASSERT_EQ(collected.size(), 5u);
    EXPECT_NEAR(engine::Time::time() - saleTime, 0.75f, 3 * kStep);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(collected[i].first, collected[0].first) << "all in one frame";
        EXPECT_EQ(collected[i].second, 4 - i) << "the list shrinks before each event";
    }
    EXPECT_EQ(Count(haptics->patterns(), HapticPattern::Selection), 1);
    EXPECT_EQ(money.Value(), moneyBefore + 37.0f) << "packs carry no money of their own";
    // The gains label popped in with an overshoot, rose, and has shrunk away again.
    EXPECT_GT(largest, 1.0f);
    EXPECT_FLOAT_EQ(highest, slot->moneyVisualMove->endY);
    EXPECT_EQ(label->localScale(), Vector3::zero);
    EXPECT_FALSE(label->sceneObject()->activeSelf()) << "idle UI is left out of the UI pass";

    // The buyer walks back out and goes back to its pool; the item goes with it.
    const engine::Ref<StorageItem> itemRef(item);
    Seconds(5);
    ASSERT_TRUE(buyerRef);
    EXPECT_TRUE(buyerRef->sceneObject()->parked());
    EXPECT_FALSE(buyerRef->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(itemRef);
}

// The slot is free again as soon as the purchase ends: the next drop calls a second buyer while
// the first one is still walking out.
TEST_F(SalesTest, TheNextItemCallsASecondBuyerWhileTheFirstStillLeaves) {
    Build();
    ItemSalesSlot* slot = SlotAt(-3);
    StorageItem* first = CarryTo(slot, 20);
    WalkTo({-3, 0, 3});
    while (slot->item.Get() == first)
        Frames(1);  // bought
    ItemBuyer* leaving = BuyerOf(slot);
    ASSERT_NE(leaving, nullptr);
    const engine::Ref<ItemBuyer> leavingRef(leaving);

    haptics->Clear();
    StorageItem* second = CarryTo(slot, 30);
    EXPECT_EQ(slot->item.Get(), second);
    Seconds(0.6f);
    EXPECT_EQ(Count(haptics->patterns(), HapticPattern::LightImpact), 3) << "pick-up, drop, landing";
    Seconds(0.5f);
    EXPECT_TRUE(leavingRef) << "the first buyer is still on its way out";
    std::vector<ItemBuyer*> buyers = slot->sceneObject()->GetComponentsInChildren<ItemBuyer>();
    EXPECT_EQ(buyers.size(), 2u);
}

// The arrival callback is cleared after it runs, so one that sends the buyer on loses its successor:
// the buyer walks on but nothing is called at the second stop.
TEST_F(SalesTest, ABuyerSentOnFromItsArrivalCallbackCallsNothingAtTheNextStop) {
    Build();
    ItemBuyer* buyer = Spawn("trade/Buyer", {0, 0, -10})->GetComponent<ItemBuyer>();
    std::vector<std::string> calls;
    buyer->MoveTo({0, 0, -6}, [&] {
        calls.push_back("first");
        buyer->MoveTo({2, 0, -6}, [&] { calls.push_back("second"); });
    });
    Seconds(6);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(buyer->transform()->position().x, 2.0f) << "it still walked to the second stop";
    EXPECT_EQ(buyer->transform()->position().z, -6.0f);
    EXPECT_FALSE(buyer->destinationReachedCallback);
}

// A slot whose buyers could never stand exactly where they must says so when the yard starts.
TEST_F(SalesTest, ASlotOffTheBuyersMeshIsReportedAtStart) {
    engine::LogCapture log;
    Build();
    ItemSalesSlot* stray = Spawn("trade/SalesSlot", {30, 0, 30})->GetComponent<ItemSalesSlot>();
    stray->SetName("StraySlot");
    Frames(1);
    const std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u) << "its spawn point and its waiting spot";
    EXPECT_EQ(errors[0],
              "StraySlot: buyers cannot reach (30.00, 0.00, 20.00): it is off the navigation mesh");
    EXPECT_EQ(errors[1],
              "StraySlot: buyers cannot reach (30.00, 0.00, 29.00): it is off the navigation mesh");
}

// The drop prompt fades in at a pick-up until the first drop on any slot; two quick drops set the
// flag once and fade every prompt out once.
TEST_F(SalesTest, TheDropPromptShowsUntilTheFirstDropAnywhere) {
    Build();
    std::vector<engine::CanvasGroup*> prompts;
    for (ItemSalesSlot* s : slots) {
        prompts.push_back(s->dropItemFTUEDisplay->GetComponent<engine::CanvasGroup>());
        EXPECT_EQ(prompts.back()->alpha, 0.0f) << "hidden at start";
    }
    int placed = 0;
    ItemSalesSlot::OnItemPlaced.Add([&](StorageItem*) { ++placed; });

    AddItem("Lamp", {-3, 0, 4}, 0.6f);
    AddItem("Chair", {0, 0, 4}, 0.6f);
    WalkTo({-3, 0, 4});
    WalkTo({0, 0, 4});
    Seconds(0.5f);
    for (engine::CanvasGroup* p : prompts)
        EXPECT_EQ(p->alpha, 1.0f) << "shown after a pick-up";
    EXPECT_FALSE(ItemSalesSlot::dropItemFTUEComplete.Value());

    WalkTo({0, 0, 0});
    std::vector<engine::Tween> fades;
    for (ItemSalesSlot* s : slots)
        fades.push_back(s->dropItemFTUEDisplay->tweener);
    WalkTo({3, 0, 0});
    EXPECT_EQ(placed, 2);
    EXPECT_TRUE(ItemSalesSlot::dropItemFTUEComplete.Value());
    EXPECT_EQ(engine::Prefs::GetInt("dropItemFTUEComplete"), 1) << "persisted";
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_TRUE(slots[i]->dropItemFTUEDisplay->tweener == fades[i]) << "faded out once, slot " << i;
    Seconds(0.5f);
    for (engine::CanvasGroup* p : prompts) {
        EXPECT_EQ(p->alpha, 0.0f);
        EXPECT_FALSE(p->sceneObject()->activeSelf()) << "idle UI is left out of the UI pass";
    }
}

TEST_F(SalesTest, WithTheTutorialDoneNoSlotEverShowsItsPrompt) {
    engine::Prefs::SetInt("dropItemFTUEComplete", 1);
    Build();
    AddItem("Guitar", {0, 0, 4}, 1.0f);
    WalkTo({0, 0, 4});
    Seconds(0.5f);
    ASSERT_EQ(stacker->items.size(), 1u);
    for (ItemSalesSlot* s : slots) {
        EXPECT_EQ(s->dropItemFTUEDisplay->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
        EXPECT_FALSE(s->dropItemFTUEDisplay->sceneObject()->activeInHierarchy());
    }
}

}  // namespace
}  // namespace trade_test
