#pragma once

#include <string>
#include <vector>

#include "engine/data/reflection.h"
#include "toolkit/core/save/save_data.h"

namespace StorageYard {

// One item of a saved storage, in spawn-point order.
struct SavedItem {
    std::string kind;  // the ItemData asset's name
    int price = 0;
    // "floor", "carried", "placed" (on a sales slot, not yet bought) or "sold".
    std::string state = "floor";

    static void Reflect(engine::TypeBuilder<SavedItem>& t) {
        t.Field("kind", &SavedItem::kind).Field("price", &SavedItem::price).Field("state", &SavedItem::state);
    }
};

// One storage of the saved row, at storage point `point`.
struct SavedStorage {
    int point = 0;
    bool isLucky = false;
    int unlockPrice = 0;
    int totalValue = 0;
    // The colour sources an opened common storage drew (indices into its material lists); -1 when
    // not drawn.
    int floorMaterial = -1;
    int wallsMaterial = -1;
    std::vector<SavedItem> items;

    static void Reflect(engine::TypeBuilder<SavedStorage>& t) {
        t.Field("point", &SavedStorage::point)
            .Field("isLucky", &SavedStorage::isLucky)
            .Field("unlockPrice", &SavedStorage::unlockPrice)
            .Field("totalValue", &SavedStorage::totalValue)
            .Field("floorMaterial", &SavedStorage::floorMaterial)
            .Field("wallsMaterial", &SavedStorage::wallsMaterial)
            .Field("items", &SavedStorage::items);
    }
};

// The level in progress (<data folder>/level.save): the row as drawn, what became of it, and the
// last money step, so that a run killed in the middle of a level comes back to the same level.
// docs/data-formats.md describes the fields and the order of writes.
class LevelSave : public DrovaneTools::Core::Save::SaveData<LevelSave> {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kSaveName = "level";

    int formatVersion = 0;
    std::string dataHash;  // of the tuning, item and storage data the row was drawn from
    int level = 0;         // the level number the row belongs to
    std::vector<SavedStorage> storages;
    int bought = -1;  // index into storages of the opened storage, -1 while none is
    // What opening the bought storage stores (written again by a restore: absolute values).
    int lastStorageUnlockPrice = 0;
    float extraLuckyProbability = 0;
    bool startReported = false;     // the level start went to analytics
    bool completeReported = false;  // the level completion went to analytics
    // The last money write of the level, recorded before it reaches the preferences: a restore that
    // finds the store still at `moneyBefore` applies `moneyAfter`.
    float moneyBefore = 0;
    float moneyAfter = 0;
    // The value of the money packs still on their way; already part of the money (a sale credits
    // its whole price at once), so a restore adds nothing for them.
    float uncollectedPackMoney = 0;

    // The number of items in `state` of the bought storage (0 when none is bought).
    int CountBought(const std::string& state) const;

    static void Reflect(engine::TypeBuilder<LevelSave>& t) {
        t.Field("formatVersion", &LevelSave::formatVersion)
            .Field("dataHash", &LevelSave::dataHash)
            .Field("level", &LevelSave::level)
            .Field("storages", &LevelSave::storages)
            .Field("bought", &LevelSave::bought)
            .Field("lastStorageUnlockPrice", &LevelSave::lastStorageUnlockPrice)
            .Field("extraLuckyProbability", &LevelSave::extraLuckyProbability)
            .Field("startReported", &LevelSave::startReported)
            .Field("completeReported", &LevelSave::completeReported)
            .Field("moneyBefore", &LevelSave::moneyBefore)
            .Field("moneyAfter", &LevelSave::moneyAfter)
            .Field("uncollectedPackMoney", &LevelSave::uncollectedPackMoney);
    }
};

}  // namespace StorageYard
