/*
 * Carries one storage from pricing to its last sale. Init prices, values and fills a new one and
 * Restore rebuilds a saved one; both run ParseItemsSpawnData before they place items. The unlock
 * area's event then leads to Open, while a storage bought earlier goes through OpenRestored, and
 * both end in ShowOpened and onPurchase. Sales come back through OnItemSold, which counts towards
 * OnAllItemsSold. Price, value and contents use one EconomyDraws stream in a fixed order, while
 * floor and wall looks use the global generator.
 */
#include "game/storages/storage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/object_template.h"
#include "engine/platform/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_ui.h"
#include "game/flow/game_controller.h"
#include "engine/data/assets.h"
#include "game/flow/game_parameters.h"
#include "game/flow/level_save.h"
#include "game/trade/storage_item.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {
using Pricing::TruncateToInt;

void Storage::OnCreate() {
    if (pickUpFTUEDisplay) pickUpFTUEDisplay->SetToStartValue();
    // Listening is needed only while the hint is still to be completed. subscribed_ records the
    // choice, because the shared flag may have changed by the time OnDestroy runs.
    if (!itemPickUpFTUEComplete.Value()) {
        itemPickUpFTUEComplete.OnValueUpdated.Add({this, &Storage::ItemPickUpFTUEComplete_OnValueUpdated});
        StorageItem::OnItemPickedUp.Add({this, &Storage::StorageItem_OnItemPickedUp});
        subscribed_ = true;
    }
    if (unlockArea) unlockArea->onUnlock.AddListener({this, &Storage::Open});
    // Own copies, so that opening one storage recolours no other.
    if (floor) floorMaterial_ = floor->CopyMaterial(0);
    if (walls) {
        wallsExteriorMaterial_ = walls->CopyMaterial(0);
        wallsInteriorMaterial_ = walls->CopyMaterial(1);
    }
    if (roof) roofMaterial_ = roof->CopyMaterial(0);
    // The authored colour is kept before the roof turns opaque, since ShowOpened tweens back to
    // it. With an authored alpha of 0.2 and displayRoof set, the roof starts at 1 and fades to 0.2
    // on opening.
    if (roofMaterial_) {
        roofColor_ = roofMaterial_->color();
        if (displayRoof) {
            engine::Color opaque = roofColor_;
            opaque.a = 1.0f;
            roofMaterial_->SetMainColor(opaque);
        }
    }
}

// Both events are static and outlive the storage, so a listener left behind would be called on a
// destroyed object.
void Storage::OnDestroy() {
    if (!subscribed_) return;
    itemPickUpFTUEComplete.OnValueUpdated.Remove({this, &Storage::ItemPickUpFTUEComplete_OnValueUpdated});
    StorageItem::OnItemPickedUp.Remove({this, &Storage::StorageItem_OnItemPickedUp});
    subscribed_ = false;
}

// The stream is read in a fixed order: the item count unless scripted, then the value, then one
// kind per unscripted item. The row's next storage continues from where this one stops, so adding,
// dropping or moving a draw changes the later storages of the same seed.
void Storage::Init(GameParameters* parameters, bool lucky, const UAStorageData* storageData,
                   EconomyDraws* rowDraws) {
    gameParameters_ = parameters;
    isLucky_ = lucky;
    if (storageData) isLucky_ = storageData->isLucky;
    engine::Log::Message(isLucky_ ? "Lucky storage!!!" : "Common storage...", this);
    if (!parameters) {
        engine::Log::Error("Storage.Init: no game parameters", this);
        return;
    }
    ParseItemsSpawnData();

    // Built even when the row passes its own stream, so every priced Init takes a number from the
    // global generator.
    EconomyDraws ownDraws(engine::Random::NextU32(), 0);
    EconomyDraws& draws = rowDraws ? *rowDraws : ownDraws;
    int stored = 0;
    const bool paidBefore = parameters->StoredLastUnlockPrice(stored);
    const int price = Pricing::UnlockPrice(*parameters, paidBefore, paidBefore ? stored : 0,
                                           money ? money->Value() : 0.0f);
    unlockPrice_ = price;
    engine::Log::Message("Storage unlock price is: " + std::to_string(price), this);
    if (unlockArea) unlockArea->Init(price);

    const int scriptedCount = storageData ? static_cast<int>(storageData->items.size()) : -1;
    const ItemsSpawnData* spawnData = GetItemSpawnData(scriptedCount, draws);

    // The value follows the flag the storage shows when it opens, the scripted one where given: a
    // storage that opens gold and "LUCKY" pays as a lucky one.
    int value = Pricing::DrawValue(*parameters, isLucky_, price, draws);
    engine::Log::Message("totalValue before = " + std::to_string(value), this);
    if (Pricing::FloorValue(*parameters, value) != value) {
        engine::Log::Message("blep", this);
        value = Pricing::FloorValue(*parameters, value);
    }
    engine::Log::Message("totalValue after = " + std::to_string(value), this);
    totalValue_ = value;

    // Reported only after pricing, so the price, the pad and totalValue_ are set even when no
    // items can be spawned.
    if (!spawnData) {
        engine::Log::Error("Storage.Init: no itemsSpawnData entry for " +
                               (scriptedCount < 0 ? std::string("a drawn item count")
                                                  : std::to_string(scriptedCount) + " items"),
                           this);
        return;
    }
    SpawnItems(*spawnData, value, storageData, draws);
}

// Needs gameParameters_ and must precede the count draw and the placing of items. For a repeated
// count the first entry is kept and the later one only logged. The probabilities are running sums:
// weights 1, 3 and 2 give 1, 4 and 6, the last being the total.
void Storage::ParseItemsSpawnData() {
    spawnPointsByItemCount_.clear();
    for (const SpawnPositionsData& entry : spawnPositions)
        if (!spawnPointsByItemCount_.emplace(entry.itemCount, entry.spawnPoints).second)
            engine::Log::Error(
                "Storage: spawnPositions lists item count " + std::to_string(entry.itemCount) + " twice",
                this);
    spawnProbabilities_ = Pricing::SpawnProbabilities(*gameParameters_);
    totalWeigh_ = spawnProbabilities_.empty() ? 0.0f : spawnProbabilities_.back();
}

// The result points into the parameters and is not owned here. An empty list returns before the
// draw, which would have no entry to pick.
const ItemsSpawnData* Storage::GetItemSpawnData(int itemCount, EconomyDraws& draws) const {
    const auto& entries = gameParameters_->itemsSpawnData;
    if (itemCount != -1) {
        auto it = gameParameters_->itemsSpawnDataByItemCount.find(itemCount);
        return it == gameParameters_->itemsSpawnDataByItemCount.end() ? nullptr : &it->second;
    }
    if (entries.empty()) return nullptr;
    const int index = Pricing::DrawSpawnDataIndex(spawnProbabilities_, draws);
    return &entries[static_cast<size_t>(index)];
}

// List prices 10, 20 and 30 with a value of 100 give shares of 16.67, 33.33 and 50. The whole
// parts make 99, so the first item gets the missing credit: 17, 33, 50.
std::vector<int> Storage::SharePrices(const std::vector<float>& listPrices, int value) {
    return Pricing::SharePrices(listPrices, value);
}

// With running sums 1, 4 and 6, a draw of 0.5 picks index 0, a draw of 1 picks index 1, and a draw
// of 6 falls to the last index, 2.
int Storage::SpawnDataIndexFor(const std::vector<float>& spawnProbabilities, float draw) {
    return Pricing::SpawnDataIndexFor(spawnProbabilities, draw);
}

// Every kind is chosen before the first item is spawned, because SharePrices needs all list prices
// to split the value. Kinds, prices, points and items match by index.
void Storage::SpawnItems(const ItemsSpawnData& spawnData, int value, const UAStorageData* storageData,
                         EconomyDraws& draws) {
    const int count = spawnData.itemCount;
    engine::Log::Message(
        "Spawning " + std::to_string(count) + " items for a total value of " + std::to_string(value), this);
    if (content) {
        const std::vector<engine::Transform*> children = content->children();
        for (engine::Transform* child : children)
            world().Destroy(child->sceneObject());
    }

    std::vector<ItemData*> kinds;
    for (int j = 0; j < count; ++j) {
        ItemData* kind = nullptr;
        // A scripted storage takes its kinds in order without drawing, and a slot past the end of
        // the script stays null. Otherwise each item costs one draw.
        if (storageData) {
            if (j < static_cast<int>(storageData->items.size()))
                kind = storageData->items[static_cast<size_t>(j)];
        } else if (!gameParameters_->itemsData.empty()) {
            const int n = static_cast<int>(gameParameters_->itemsData.size());
            kind = gameParameters_->itemsData[static_cast<size_t>(Pricing::DrawItemKind(n, draws))];
        }
        kinds.push_back(kind);
    }
    std::vector<float> listPrices;
    for (ItemData* kind : kinds) listPrices.push_back(kind ? kind->price : 0.0f);
    const std::vector<int> prices = SharePrices(listPrices, value);

    items.assign(static_cast<size_t>(count), nullptr);
    itemKinds_ = kinds;
    auto points = spawnPointsByItemCount_.find(count);
    if (points == spawnPointsByItemCount_.end() || static_cast<int>(points->second.size()) < count) {
        engine::Log::Error("Storage: no spawn positions for " + std::to_string(count) + " items", this);
        items.clear();
        return;
    }
    for (int j = 0; j < count; ++j) {
        ItemData* kind = kinds[static_cast<size_t>(j)];
        items[static_cast<size_t>(j)] =
            SpawnItem(kind, points->second[static_cast<size_t>(j)], j, prices[static_cast<size_t>(j)]);
    }
}

// The item becomes a child of content, which is how the next fill finds and removes it. On a null
// result SpawnItems leaves the slot empty, while Restore gives up.
StorageItem* Storage::SpawnItem(const ItemData* kind, engine::Transform* point, int index, int price) {
    if (!kind || !kind->itemTemplate || !point) {
        engine::Log::Error("Storage: item " + std::to_string(index) + " has no kind, template or spawn point",
                           this);
        return nullptr;
    }
    const engine::Quaternion facing = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    auto* item = kind->itemTemplate->Instantiate<StorageItem>(point->position(), facing, content.Get());
    if (!item) {
        engine::Log::Error("Storage: template \"" + kind->itemTemplate->GetName() + "\" has no StorageItem",
                           this);
        return nullptr;
    }
    item->Init(price);
    item->onSold.AddListener({this, &Storage::OnItemSold});
    return item;
}

// Price, value and item prices come straight from the save, so nothing is drawn or split again.
// When an item fails to spawn, the ones before it are already standing, and false is returned.
bool Storage::Restore(GameParameters* parameters, const SavedStorage& saved) {
    gameParameters_ = parameters;
    isLucky_ = saved.isLucky;
    if (!parameters) return false;
    ParseItemsSpawnData();
    unlockPrice_ = saved.unlockPrice;
    totalValue_ = saved.totalValue;
    if (unlockArea) unlockArea->Init(unlockPrice_);
    const int count = static_cast<int>(saved.items.size());
    auto points = spawnPointsByItemCount_.find(count);
    // Checked before content is emptied, so a save that does not fit leaves the existing children
    // in place.
    if (points == spawnPointsByItemCount_.end() || static_cast<int>(points->second.size()) < count) {
        engine::Log::Error("Storage: no spawn positions for " + std::to_string(count) + " saved items", this);
        return false;
    }
    if (content) {
        const std::vector<engine::Transform*> children = content->children();
        for (engine::Transform* child : children)
            world().Destroy(child->sceneObject());
    }
    items.assign(static_cast<size_t>(count), nullptr);
    itemKinds_.assign(static_cast<size_t>(count), nullptr);
    soldItemCount_ = 0;
    for (int j = 0; j < count; ++j) {
        const SavedItem& entry = saved.items[static_cast<size_t>(j)];
        auto* kind = dynamic_cast<ItemData*>(engine::Assets::Find(entry.kind));
        itemKinds_[static_cast<size_t>(j)] = kind;
        // Sold items left with their buyers; carried and placed ones come back to the floor.
        if (entry.state == "sold") {
            // A sold item keeps an empty slot, so items.size() stays the full count. With four
            // saved items and three sold, the count starts at 3 and the next sale completes it.
            ++soldItemCount_;
            continue;
        }
        StorageItem* item = SpawnItem(kind, points->second[static_cast<size_t>(j)], j, entry.price);
        if (!item) return false;
        items[static_cast<size_t>(j)] = item;
    }
    engine::Log::Message("Storage restored: " + std::to_string(count) + " items, " +
                             std::to_string(soldItemCount_) + " sold, for a total value of " +
                             std::to_string(totalValue_),
                         this);
    return true;
}

void Storage::OnItemSold() {
    ++soldItemCount_;
    if (soldItemCount_ == static_cast<int>(items.size())) OnAllItemsSold.Invoke();
}

// Reads the stored probability without changing it. Open writes the result back, so a call after
// opening starts from the updated value.
float Storage::ExtraLuckyProbabilityOnOpening() const {
    if (!gameParameters_) return 0.0f;
    return Pricing::ExtraLuckyAfterOpening(*gameParameters_, gameParameters_->extraLuckyProbability.Value(),
                                           isLucky_);
}

void Storage::Open() {
    if (!gameParameters_) return;
    if (!itemPickUpFTUEComplete.Value() && pickUpFTUEDisplay) pickUpFTUEDisplay->Play(true, true);
    // Stored on opening and not in Init, so the storages of the row that are not bought leave it
    // untouched.
    gameParameters_->lastStorageUnlockPrice.SetValue(unlockPrice_);
    gameParameters_->extraLuckyProbability.SetValue(ExtraLuckyProbabilityOnOpening());

    engine::Material* floorSource = nullptr;
    engine::Material* wallsSource = nullptr;
    if (isLucky_) {
        if (shineFX) shineFX->Play();
        if (luckyTextFX) luckyTextFX->Play();
        if (lightRay) lightRay->sceneObject()->SetActive(true);
        engine::Haptics::Success();
        GameSounds::Play(GameSound::LuckyReveal);
        floorSource = wallsSource = luckyStorageMaterial.Get();
    } else {
        engine::Haptics::MediumImpact();
        // The global generator is used here so that looks do not disturb the economy stream. The
        // index is kept so that OpenRestored can show the same material again; an empty list
        // leaves the source null, which ShowOpened skips.
        if (!normalFloorMaterials.empty()) {
            floorMaterialIndex_ = engine::Random::Range(0, static_cast<int>(normalFloorMaterials.size()));
            floorSource = normalFloorMaterials[static_cast<size_t>(floorMaterialIndex_)];
        }
        if (!normalWallsMaterials.empty()) {
            wallsMaterialIndex_ = engine::Random::Range(0, static_cast<int>(normalWallsMaterials.size()));
            wallsSource = normalWallsMaterials[static_cast<size_t>(wallsMaterialIndex_)];
        }
    }
    ShowOpened(floorSource, wallsSource);
    // Set before the event, because StorageManager's listener switches off the pad of every
    // storage not yet purchased and would include this one.
    purchased_ = true;
    onPurchase.Invoke();
    if (GameController* controller = GameController::Instance()) controller->LevelStart(isLucky_);
}

void Storage::OpenRestored(int floorIndex, int wallsIndex) {
    if (!itemPickUpFTUEComplete.Value() && pickUpFTUEDisplay) pickUpFTUEDisplay->Play(true, true);
    // An index outside the list is redrawn and written back, so the getters report what is shown.
    // With three materials, 2 is kept, while -1 or 3 is redrawn.
    auto pick = [](const std::vector<engine::Ref<engine::Material>>& list, int& index) -> engine::Material* {
        if (list.empty()) return nullptr;
        const int n = static_cast<int>(list.size());
        if (index < 0 || index >= n) index = engine::Random::Range(0, n);
        return list[static_cast<size_t>(index)].Get();
    };
    engine::Material* floorSource = nullptr;
    engine::Material* wallsSource = nullptr;
    if (isLucky_) {
        floorSource = wallsSource = luckyStorageMaterial.Get();
    } else {
        floorMaterialIndex_ = floorIndex;
        wallsMaterialIndex_ = wallsIndex;
        floorSource = pick(normalFloorMaterials, floorMaterialIndex_);
        wallsSource = pick(normalWallsMaterials, wallsMaterialIndex_);
    }
    ShowOpened(floorSource, wallsSource);
    if (unlockArea) {
        unlockArea->MarkUnlocked();
        // The pad's own reactions to the unlock (its price plate goes), without the opening itself.
        unlockArea->onUnlock.RemoveListener({this, &Storage::Open});
        unlockArea->onUnlock.Invoke();
    }
    purchased_ = true;
    onPurchase.Invoke();
}

// Tweens the storage's own material copies and only reads the sources. The exterior walls change
// for a lucky storage alone, and a surface with a null source or copy is left as it is.
void Storage::ShowOpened(engine::Material* floorSource, engine::Material* wallsSource) {
    for (const char* name : colorNames) {
        if (floorMaterial_ && floorSource)
            engine::DOColor(floorMaterial_, floorSource->GetColor(name), name, itemsDisplayDuration);
        if (wallsSource) {
            if (wallsInteriorMaterial_)
                engine::DOColor(wallsInteriorMaterial_, wallsSource->GetColor(name), name,
                                itemsDisplayDuration);
            if (isLucky_ && wallsExteriorMaterial_)
                engine::DOColor(wallsExteriorMaterial_, wallsSource->GetColor(name), name,
                                itemsDisplayDuration);
        }
    }
    if (roofMaterial_) engine::DOColor(roofMaterial_, roofColor_, itemsDisplayDuration);
    for (const auto& item : items)
        if (item) item->SetColor(engine::Color::white, itemsDisplayDuration);
}

void Storage::StorageItem_OnItemPickedUp(StorageItem* /*item*/) {
    // Several storages may be listening to the same pick-up, so the later handlers find the flag
    // already set.
    if (!itemPickUpFTUEComplete.Value()) itemPickUpFTUEComplete.SetValue(true);
}

void Storage::ItemPickUpFTUEComplete_OnValueUpdated(bool complete) {
    if (!complete || !pickUpFTUEDisplay) return;
    // Playing the hint backwards starts it fully shown; a storage that is still closed never showed
    // it, and flashing it there would tell the player to pick up items that cannot be reached.
    if (purchased_)
        pickUpFTUEDisplay->PlayBackwards();
    else
        pickUpFTUEDisplay->SetToStartValue();
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::SpawnPositionsData);
SY_REGISTER_TYPE(StorageYard::Storage);
