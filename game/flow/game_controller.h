#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "engine/scene/world_local.h"
#include "game/flow/currency.h"
#include "game/flow/game_parameters.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace DrovaneTools::VirtualJoysticks {
class VirtualJoystick;
}

namespace StorageYard {

class LevelResume;
class PlayerController;
class SalesArea;
class StorageItem;
class StorageManager;

// Starts the game and runs the level loop: a level is one row of storages, started when the player
// opens a storage and completed when that storage is sold out and the last money pack has arrived.
class GameController : public DrovaneTools::Singleton<GameController> {
public:
    engine::Ref<GameParameters> gameParameters;
    DrovaneTools::PrefsProperty::Int level{"level", 1};  // counted from 1, kept across runs
    engine::Ref<Currency> money;
    engine::Ref<PlayerController> player;  // money packs fly to its transform
    engine::Ref<StorageManager> storageManager;
    engine::Ref<SalesArea> salesArea;
    engine::Ref<DrovaneTools::VirtualJoysticks::VirtualJoystick> joystick;

    // Called by a storage when the player opens it.
    void LevelStart(bool isLucky);
    // Called by the storage manager once the opened storage is sold out and no money pack is left,
    // before the row is cleared.
    void LevelComplete();

    // The tuning assets that repeated a key when parsed at creation (logged as errors); empty when
    // the data is sound.
    const std::vector<std::string>& BrokenTuning() const { return brokenTuning_; }

    // The keeper of the level in progress, when LevelResume::enabled was on at creation.
    LevelResume* levelResume() const { return resume_.get(); }

    GameController();
    ~GameController() override;

    // Raised once the estimation minigame has been entered, with the item inspected.
    static inline engine::WorldLocal<engine::Event<StorageItem*>> OnEstimationMinigameStarted;

    static void Reflect(engine::TypeBuilder<GameController>& t);

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The developer's route into the minigame opens it as the game would.
    friend class EstimationMinigameRoute;
    friend class ItemStacker;  // the inspector's button on the carried stack

    // Entry into the estimation minigame: its menu, the player stopped, a copy of the item on show.
    void SwitchToEstimationMinigame(StorageItem* item);
    void Storage_OnAllItemsSold();
    void MoneyPack_OnCollected();
    engine::Routine CollectAllMoneyLeft();
    engine::Routine DelayedStart();

    std::vector<std::string> brokenTuning_;
    std::unique_ptr<LevelResume> resume_;
};

}  // namespace StorageYard
