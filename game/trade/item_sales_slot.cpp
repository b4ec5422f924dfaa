/*
 * Runs a sale from the dropped item to the payout. PlaceItem stores the item and starts
 * BuyerRoutine, which spawns a buyer and sends it to the waiting spot; its arrival starts
 * PurchaseRoutine, which hands over the item, credits the money, launches the packs and sends the
 * buyer back. The item reference doubles as the occupied flag from the drop until the sale.
 * Alongside this, static events drive a prompt that shows on a pick-up until the first drop has
 * been made.
 */
#include "game/trade/item_sales_slot.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/text.h"
#include "game/trade/money_pack.h"
#include "toolkit/tween_animations/do_fade.h"
#include "toolkit/tween_animations/do_local_move_y.h"
#include "toolkit/pooling/pooler.h"
#include "toolkit/tessel/tessel.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {

namespace {

constexpr float kGainsScaleDuration = 0.25f;
constexpr float kOnMeshSquared = 1e-6f;  // horizontal: the mesh floats a little above the ground

}  // namespace

// Height is fixed at 0 whatever the slot's own height. A slot at (4, 0, 6) with the default offset
// of -10 spawns its buyer at (4, 0, -4), and the buyer walks to (4, 0, 5).
engine::Vector3 ItemSalesSlot::BuyerSpawnPosition() const {
    const engine::Vector3 here = transform()->position();
    return {here.x, 0.0f, here.z + buyerSpawnZOffset};
}

void ItemSalesSlot::OnCreate() {
    if (dropItemFTUEDisplay) {
        dropItemFTUEDisplay->SetToStartValue();
        // Hidden UI is kept inactive: the UI pass visits every active element each frame.
        dropItemFTUEDisplay->sceneObject()->SetActive(false);
    }
    // The flag is static, so once it is set, slots created later skip all three subscriptions. The
    // subscribed_ flag records which case applied, for Unsubscribe.
    if (!dropItemFTUEComplete.Value()) {
        dropItemFTUEComplete.OnValueUpdated.Add({this, &ItemSalesSlot::DropItemFTUEComplete_OnValueUpdated});
        OnItemPlaced.Add({this, &ItemSalesSlot::ItemSalesSlot_OnItemPlaced});
        StorageItem::OnItemPickedUp.Add({this, &ItemSalesSlot::StorageItem_OnItemPickedUp});
        subscribed_ = true;
    }
    if (moneyVisualMove) {
        moneyVisualMove->transform()->SetLocalScale(engine::Vector3::zero);
        moneyVisualMove->sceneObject()->SetActive(false);
    }
}

void ItemSalesSlot::Start() {
    CheckBuyerPath();
}

void ItemSalesSlot::OnDestroy() {
    Unsubscribe();
}

engine::Vector3 ItemSalesSlot::WaitingSpot() const {
    return transform()->position() + engine::Vector3(0.0f, 0.0f, -1.0f);
}

// Buyers only buy once they stand exactly on their destination; a point the navigation mesh does
// not cover (eroded away near a wall or an edge) would leave the slot occupied for good.
void ItemSalesSlot::CheckBuyerPath() const {
    if (!buyerTemplate || !engine::NavMesh::IsBuilt()) return;
    for (const engine::Vector3& point : {BuyerSpawnPosition(), WaitingSpot()}) {
        engine::NavMeshHit hit;
        // Looks for the mesh within 1 unit, then accepts only a horizontal miss below 0.001 units.
        // A nearest point 0.3 away is found, but 0.09 is far above 1e-6, so it is still reported.
        const bool found = engine::NavMesh::SamplePosition(point, hit, 1.0f);
        const float dx = hit.position.x - point.x, dz = hit.position.z - point.z;
        if (found && dx * dx + dz * dz < kOnMeshSquared) continue;
        char where[96];
        std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", point.x, point.y, point.z);
        engine::Log::Error(GetName() + ": buyers cannot reach " + where + ": it is off the navigation mesh",
                           this);
    }
}

// Must mirror the Add calls in OnCreate, because the events are static and outlive this slot. A
// second call does nothing.
void ItemSalesSlot::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    dropItemFTUEComplete.OnValueUpdated.Remove({this, &ItemSalesSlot::DropItemFTUEComplete_OnValueUpdated});
    OnItemPlaced.Remove({this, &ItemSalesSlot::ItemSalesSlot_OnItemPlaced});
    StorageItem::OnItemPickedUp.Remove({this, &ItemSalesSlot::StorageItem_OnItemPickedUp});
}

// A buyer taking its item raises this event too, but a buyer comes only after a drop, when the
// flag is already set.
void ItemSalesSlot::StorageItem_OnItemPickedUp(StorageItem*) {
    if (dropItemFTUEComplete.Value() || !dropItemFTUEDisplay) return;
    dropItemFTUEDisplay->sceneObject()->SetActive(true);
    dropItemFTUEDisplay->Play(true, true);
}

// OnItemPlaced is shared, so a drop on one slot reaches the others as well; the first handler sets
// the flag and the rest return here.
void ItemSalesSlot::ItemSalesSlot_OnItemPlaced(StorageItem*) {
    if (dropItemFTUEComplete.Value()) return;
    dropItemFTUEComplete.SetValue(true);
}

void ItemSalesSlot::DropItemFTUEComplete_OnValueUpdated(bool complete) {
    if (!complete || !dropItemFTUEDisplay) return;
    engine::SceneObject* prompt = dropItemFTUEDisplay->sceneObject();
    if (!prompt->activeSelf()) return;  // never shown: nothing to fade
    // The prompt stays active while it fades and is switched off at the end. It is held by Ref
    // because it may be destroyed before then.
    dropItemFTUEDisplay->PlayBackwards().OnComplete([prompt = engine::Ref<engine::SceneObject>(prompt)] {
        if (prompt) prompt->SetActive(false);
    });
}

void ItemSalesSlot::PlaceItem(StorageItem* newItem) {
    if (!newItem) return;
    // Set before the events and the routine below, so Occupied is already true for whatever they
    // run.
    item = newItem;
    engine::Haptics::LightImpact();
    GameSounds::Play(GameSound::Drop);
    engine::Transform* itemTransform = newItem->transform();
    // The parent changes first because the tweens below work in local space: zero position and
    // rotation then mean the slot's own. The Kill must also come before them, or it would stop the
    // new tweens.
    itemTransform->SetParent(transform(), true);
    // The pick-up jump may still be running; the drop takes over.
    engine::Tweens::Kill(itemTransform);
    engine::DOLocalRotate(itemTransform, {0.0f, 0.0f, 0.0f}, itemDropDuration);
    engine::DOLocalJump(itemTransform, engine::Vector3::zero, itemDropJumpPower, 1, itemDropDuration)
        .OnComplete([slot = engine::Ref<ItemSalesSlot>(this)] {
            if (!slot) return;
            if (slot->poofFX) slot->poofFX->Play();
            engine::Haptics::LightImpact();
        });
    OnItemPlaced.Invoke(newItem);
    // With the defaults the item lands after 0.5 seconds and the buyer appears after 1 second, so
    // the drop is over before anyone comes for it.
    StartRoutine(BuyerRoutine());
}

engine::Routine ItemSalesSlot::BuyerRoutine() {
    co_await engine::Wait::Seconds(buyerSpawnDelay);
    if (!buyerTemplate) co_return;
    engine::SceneObject* spawned = DrovaneTools::Pooling::Pooler::Take(*buyerTemplate, BuyerSpawnPosition(),
                                                                        engine::Quaternion::identity, transform());
    ItemBuyer* buyer = spawned ? spawned->GetComponent<ItemBuyer>() : nullptr;
    if (!buyer) co_return;
    buyer->MoveTo(WaitingSpot(),
                  [slot = engine::Ref<ItemSalesSlot>(this), who = engine::Ref<ItemBuyer>(buyer)] {
                      // The walk may outlast either object, so both are tested on arrival. The
                      // routine runs on the slot, not on the buyer.
                      if (slot && who) slot->StartRoutine(slot->PurchaseRoutine(who));
                  });
}

// The buyer is passed by value: the routine is suspended during the delay, and a reference to the
// caller's variable could be gone when it resumes.
engine::Routine ItemSalesSlot::PurchaseRoutine(engine::Ref<ItemBuyer> buyer) {
    co_await engine::Wait::Seconds(buyerPurchaseDelay);
    // Read after the wait, since the item may have been destroyed meanwhile. In that case nothing
    // is credited.
    StorageItem* sold = item.Get();
    if (!buyer || !sold) co_return;
    buyer->PickUpItem(sold);
    sold->OnSold();
    if (moneyBlastFX) moneyBlastFX->Play();
    const int amount = sold->price;
    // The whole price is paid here, once. The packs carry shares of it for show, so crediting them
    // on arrival would pay twice.
    if (currency) currency->Gain(static_cast<float>(amount));
    GameSounds::PlayAt(GameSound::Purchase, transform()->position());
    SpawnMoneyPacks(amount);
    // The item, now in the buyer's hands, goes with it.
    buyer->MoveTo(BuyerSpawnPosition(), [who = buyer] {
        if (who) DrovaneTools::Pooling::Pooler::Return(who->sceneObject());
    });
    // Makes Occupied false, so the player can drop the next item while this buyer is still walking
    // away.
    item = nullptr;
}

void ItemSalesSlot::SpawnMoneyPacks(int amount) {
    // Comes before the template test, so the gains label appears even when there are no packs to
    // spawn.
    ShowGains(amount);
    if (!moneyPackTemplate) return;
    const engine::Vector3 here = transform()->position();
    if (moneyPackSpawnCount > 0) GameSounds::PlayAt(GameSound::PackBurst, here);
    for (int i = 0; i < moneyPackSpawnCount; ++i) {
        engine::SceneObject* spawned = DrovaneTools::Pooling::Pooler::Take(*moneyPackTemplate, here,
                                                                            engine::Quaternion::identity, transform());
        MoneyPack* pack = spawned ? spawned->GetComponent<MoneyPack>() : nullptr;
        if (!pack) continue;
        // Normalising puts the packs on a ring instead of scattering them inside it: with the
        // default displacement of 2, each lands 2 units from the slot.
        const engine::Vector2 direction = engine::Random::insideUnitCircle().normalized();
        // Both sides are cast so that the shares keep their fraction: 99 over 5 packs gives 19.8
        // each, where integer division would give 19.
        pack->Init(static_cast<float>(amount) / static_cast<float>(moneyPackSpawnCount), direction * moneyPackDisplacement,
                   moneyPackJumpPower);
    }
}

void ItemSalesSlot::ShowGains(int gains) {
    if (moneyGainText) moneyGainText->SetText(std::to_string(gains));
    if (!moneyVisualMove) return;
    engine::Transform* label = moneyVisualMove->transform();
    // A label still showing an earlier sale starts over.
    engine::Tweens::Kill(label);
    // The label grows from zero, overshooting slightly with OutBack, while its move plays. When
    // the move ends it shrinks and is deactivated, which is why it must be activated again for
    // each sale.
    label->sceneObject()->SetActive(true);
    label->SetLocalScale(engine::Vector3::zero);
    engine::DOScale(label, 1.0f, kGainsScaleDuration).SetEase(engine::Ease::OutBack);
    moneyVisualMove->Play(true, true).OnComplete([label = engine::Ref<engine::Transform>(label)] {
        if (!label) return;
        engine::DOScale(label.Get(), 0.0f, kGainsScaleDuration).OnComplete([label] {
            if (label) label->sceneObject()->SetActive(false);
        });
    });
}

// An Attr belongs to the Field before it, so the order of this chain matters. A
// moneyPackSpawnCount of 0 would spawn no packs; the division in SpawnMoneyPacks sits inside the
// loop and would not run.
void ItemSalesSlot::Reflect(engine::TypeBuilder<ItemSalesSlot>& t) {
    t.Field("dropItemFTUEDisplay", &ItemSalesSlot::dropItemFTUEDisplay)
        .Field("currency", &ItemSalesSlot::currency)
        .Field("itemDropJumpPower", &ItemSalesSlot::itemDropJumpPower)
        .Field("itemDropDuration", &ItemSalesSlot::itemDropDuration)
        .Field("poofFX", &ItemSalesSlot::poofFX)
        .Field("buyerTemplate", &ItemSalesSlot::buyerTemplate)
        .Attr(engine::Required())
        .Attr(engine::RootComponent<ItemBuyer>())
        .Field("buyerSpawnDelay", &ItemSalesSlot::buyerSpawnDelay)
        .Field("buyerSpawnZOffset", &ItemSalesSlot::buyerSpawnZOffset)
        .Field("buyerPurchaseDelay", &ItemSalesSlot::buyerPurchaseDelay)
        .Field("moneyBlastFX", &ItemSalesSlot::moneyBlastFX)
        .Field("moneyPackTemplate", &ItemSalesSlot::moneyPackTemplate)
        .Attr(engine::Required())
        .Attr(engine::RootComponent<MoneyPack>())
        .Field("moneyPackSpawnCount", &ItemSalesSlot::moneyPackSpawnCount)
        .Attr(DrovaneTools::Tessel::Tessel::Command(1))
        .Attr(engine::AtLeast(1))
        .Field("moneyPackJumpPower", &ItemSalesSlot::moneyPackJumpPower)
        .Attr(engine::AtLeast(0))
        .Field("moneyPackDisplacement", &ItemSalesSlot::moneyPackDisplacement)
        .Attr(engine::AtLeast(0))
        .Field("moneyVisualMove", &ItemSalesSlot::moneyVisualMove)
        .Field("moneyGainText", &ItemSalesSlot::moneyGainText);
}

SY_REGISTER_TYPE(ItemSalesSlot);

}  // namespace StorageYard
