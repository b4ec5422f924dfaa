/*
 * Moves items on and off a carried stack by trigger contact. Touching an item leads to PickUpItem,
 * which parents it and raises stackHeight; touching a free slot passes the last item to PlaceItem
 * and lowers stackHeight again. The list and the height have to change together, or later items
 * would be seated wrongly.
 */
#include "game/trade/item_stacker.h"

#include "engine/physics/collider.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_transform.h"
#include "game/flow/game_controller.h"
#include "game/trade/item_sales_slot.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {

void ItemStacker::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.sceneObject()->layer();
    if (itemLayerMask.Contains(layer)) {
        StorageItem* item = other.GetComponentInParent<StorageItem>();
        // Carried and placed items keep this flag, so touching them again does not stack them
        // twice.
        if (item && !item->pickedUp) {
            PickUpItem(item);
            // Only the player walks into items; a buyer's hand-over is heard as the sale's chime.
            GameSounds::Play(GameSound::PickUp, GameSounds::PickUpPitch(items.size()));
        }
        return;
    }
    if (items.empty()) return;
    if (!salesSlotLayerMask.Contains(layer)) return;
    ItemSalesSlot* slot = other.GetComponentInParent<ItemSalesSlot>();
    if (!slot || slot->Occupied()) return;
    StorageItem* top = items.back().Get();
    if (!top) {  // destroyed while carried: nothing to hand over
        items.pop_back();
        return;
    }
    slot->PlaceItem(top);
    stackHeight -= top->height;
    items.pop_back();
}

void ItemStacker::EstimateTopItem() {
    GameController* game = GameController::Instance();
    // Searches from the top down, past items destroyed while carried. Without a game controller
    // the loop ends at once.
    for (auto it = items.rbegin(); game && it != items.rend(); ++it)
        if (*it) {
            game->SwitchToEstimationMinigame(it->Get());
            return;
        }
}

void ItemStacker::PickUpItem(StorageItem* item) {
    if (!item) return;
    item->PickUp();
    items.emplace_back(item);
    engine::Transform* itemTransform = item->transform();
    itemTransform->SetParent(transform(), true);
    // Uses the height before this item is added. Items of 0.4 and 0.3 sit at 0 and 0.4, leaving
    // 0.7 for the next.
    engine::DOLocalJump(itemTransform, {0.0f, stackHeight, 0.0f}, itemPickUpJumpPower, 1, itemPickUpDuration);
    engine::DOLocalRotate(itemTransform, {0.0f, 0.0f, 0.0f}, itemPickUpDuration);
    stackHeight += item->height;
    engine::Haptics::LightImpact();
}

void ItemStacker::OnReuse() {
    items.clear();
    stackHeight = 0.0f;
}

SY_REGISTER_TYPE(ItemStacker);

}  // namespace StorageYard
