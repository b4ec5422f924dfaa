#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/world_local.h"
#include "game/flow/currency.h"
#include "game/presentation/effect.h"
#include "game/trade/item_buyer.h"
#include "game/trade/storage_item.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace engine {
class Text;
}
namespace DrovaneTools::TweenAnimations {
class DOFade;
class DOLocalMoveY;
}  // namespace DrovaneTools::TweenAnimations

namespace StorageYard {

// A spot in the sales area that takes one carried item. A buyer then comes from behind the slot,
// waits, takes the item and pays: the money is credited at once and shown by a burst, a gains label
// and money packs that fly to the player.
class ItemSalesSlot : public engine::Component {
public:
    engine::Ref<DrovaneTools::TweenAnimations::DOFade> dropItemFTUEDisplay;
    engine::Ref<Currency> currency;
    float itemDropJumpPower = 1.5f;
    float itemDropDuration = 0.5f;
    engine::Ref<Effect> poofFX;
    engine::Ref<engine::ObjectTemplate> buyerTemplate;  // its root carries an ItemBuyer
    float buyerSpawnDelay = 1.0f;
    float buyerSpawnZOffset = -10.0f;
    float buyerPurchaseDelay = 1.0f;
    engine::Ref<Effect> moneyBlastFX;
    engine::Ref<engine::ObjectTemplate> moneyPackTemplate;  // its root carries a MoneyPack
    int moneyPackSpawnCount = 5;
    float moneyPackJumpPower = 5.0f;
    float moneyPackDisplacement = 2.0f;
    engine::Ref<DrovaneTools::TweenAnimations::DOLocalMoveY> moneyVisualMove;  // on the label's root
    engine::Ref<engine::Text> moneyGainText;
    engine::Ref<StorageItem> item;

    // The player has dropped an item at least once.
    static inline DrovaneTools::PrefsProperty::Bool dropItemFTUEComplete{"dropItemFTUEComplete", false};
    // Any slot, whenever it receives an item.
    static inline engine::WorldLocal<engine::Event<StorageItem*>> OnItemPlaced;

    bool Occupied() const { return static_cast<bool>(item); }
    engine::Vector3 BuyerSpawnPosition() const;

    // Called by the player's stacker, which tests Occupied first.
    void PlaceItem(StorageItem* item);

    static void Reflect(engine::TypeBuilder<ItemSalesSlot>& t);

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Vector3 WaitingSpot() const;
    void CheckBuyerPath() const;
    engine::Routine BuyerRoutine();
    engine::Routine PurchaseRoutine(engine::Ref<ItemBuyer> buyer);
    void SpawnMoneyPacks(int amount);
    void ShowGains(int gains);

    void StorageItem_OnItemPickedUp(StorageItem* item);
    void ItemSalesSlot_OnItemPlaced(StorageItem* item);
    void DropItemFTUEComplete_OnValueUpdated(bool complete);
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace StorageYard
