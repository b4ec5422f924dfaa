/*
 * Waits until a storage holds an item, has the player stack it, and after the pick-up time asks
 * the game controller to open the minigame on it.
 */
#include "game/minigame/estimation_minigame_route.h"

#include "engine/scene/scene_object.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage_manager.h"
#include "game/trade/item_stacker.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"

namespace StorageYard {

namespace {

// Null storages and items are skipped, so the result may come from a later storage. Without a game
// controller or storage manager it returns null, which keeps Run waiting.
StorageItem* FirstItem() {
    GameController* game = GameController::Instance();
    if (!game || !game->storageManager) return nullptr;
    for (const auto& storage : game->storageManager->storages)
        if (storage)
            for (const auto& item : storage->items)
                if (item) return item.Get();
    return nullptr;
}

}  // namespace

void EstimationMinigameRoute::Start() {
    StartRoutine(Run());
}

engine::Routine EstimationMinigameRoute::Run() {
    co_await engine::Wait::Until([] { return FirstItem() != nullptr; });
    GameController* game = GameController::Instance();
    StorageItem* item = FirstItem();
    ItemStacker* stacker =
        game && game->player ? game->player->GetComponentInChildren<ItemStacker>() : nullptr;
    if (!item || !stacker) co_return;
    picked_ = item;
    stacker->PickUpItem(item);
    // Onto the stack first, so the minigame opens on an item the player carries.
    co_await engine::Wait::Seconds(stacker->itemPickUpDuration);
    // Both are tested after the wait: frames have passed, and the item or the controller may be
    // gone.
    if (picked_ && (game = GameController::Instance())) game->SwitchToEstimationMinigame(picked_.Get());
}

}  // namespace StorageYard
