#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world_local.h"
#include "game/flow/currency.h"
#include "game/storages/spawn_positions_data.h"
#include "game/storages/storage_pricing.h"
#include "game/storages/unlock_area.h"
#include "toolkit/effects/light_ray_move.h"
#include "toolkit/prefs_property/prefs_properties.h"
#include "toolkit/tween_animations/do_fade.h"

namespace StorageYard {

class GameParameters;
class ItemData;
class StorageItem;
struct ItemsSpawnData;
struct SavedStorage;
struct UAStorageData;

// One storage unit of the row: priced from the last price paid and the money held, filled with
// items whose prices add up to its value, opened by its unlock area.
class Storage : public engine::Component {
public:
    bool displayRoof = false;
    engine::Ref<engine::MeshRenderer> floor;
    engine::Ref<engine::MeshRenderer> walls;  // material 0 the exterior, 1 the interior
    engine::Ref<engine::MeshRenderer> roof;
    engine::Ref<Currency> money;
    std::vector<SpawnPositionsData> spawnPositions;
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<StorageItem>> items;  // filled by Init
    engine::SceneEvent onPurchase;
    engine::Ref<UnlockArea> unlockArea;
    float itemsDisplayDuration = 0.5f;
    std::vector<engine::Ref<engine::Material>> normalFloorMaterials;
    std::vector<engine::Ref<engine::Material>> normalWallsMaterials;
    engine::Ref<engine::Material> luckyStorageMaterial;
    engine::Ref<engine::ParticleSystem> shineFX;
    engine::Ref<engine::ParticleSystem> luckyTextFX;
    engine::Ref<DrovaneTools::TweenAnimations::DOFade> pickUpFTUEDisplay;
    // The shine that sweeps a lucky storage's walls once it is open; its object waits inactive.
    engine::Ref<DrovaneTools::Effects::LightRayMove> lightRay;

    // The colour properties of floor and walls that take the opening colours.
    static constexpr std::array<const char*, 2> colorNames{"Color_1318f17aa7604d57a851aad67b4557ca",
                                                           "Color_5574f7e52a194a128b4f17305522b9fe"};
    static inline engine::WorldLocal<engine::Event<>> OnAllItemsSold;
    static inline DrovaneTools::PrefsProperty::Bool itemPickUpFTUEComplete{"itemPickUpFTUEComplete", false};

    // Prices the storage, draws its value and fills it; storageData (scripted content) may be null.
    // The draws come from `draws` (the row's economy stream), or from a stream seeded by the global
    // generator where none is given.
    void Init(GameParameters* gameParameters, bool isLucky, const UAStorageData* storageData,
              EconomyDraws* draws = nullptr);
    // Builds the storage as a saved level left it, in place of Init: its price, value and items,
    // without the items already sold. False (logged) when the saved items do not fit the storage.
    bool Restore(GameParameters* gameParameters, const SavedStorage& saved);
    // Opens a storage bought in an earlier run: its look and its pad as after Open, but nothing is
    // paid, stored or reported again. The material indices are those the opening drew (-1: draw).
    void OpenRestored(int floorMaterialIndex, int wallsMaterialIndex);
    // What opening this storage stores as "extraLuckyProbability".
    float ExtraLuckyProbabilityOnOpening() const;

    // Which entry a weighted draw picks, given the running sums of the weights: the first whose sum
    // is strictly greater than the draw, or the last one (a draw of the whole total); -1 for none.
    static int SpawnDataIndexFor(const std::vector<float>& spawnProbabilities, float draw);

    // Whole-credit prices for items with these list prices that add up to exactly `value`: each
    // the whole part of its share of the list prices, the remainder one credit each to the largest
    // fractions, the earlier item first on a tie. Items of one kind may differ by one credit.
    static std::vector<int> SharePrices(const std::vector<float>& listPrices, int value);

    bool Purchased() const { return purchased_; }
    bool SoldOut() const { return soldItemCount_ == static_cast<int>(items.size()); }
    bool isLucky() const { return isLucky_; }
    int unlockPrice() const { return unlockPrice_; }
    int totalValue() const { return totalValue_; }
    int soldItemCount() const { return soldItemCount_; }
    // The kind of each entry of items (null where it had none).
    const std::vector<ItemData*>& itemKinds() const { return itemKinds_; }
    // The colour sources the opening drew from normalFloorMaterials and normalWallsMaterials; -1
    // before the opening and for a lucky storage.
    int floorMaterialIndex() const { return floorMaterialIndex_; }
    int wallsMaterialIndex() const { return wallsMaterialIndex_; }
    float totalWeigh() const { return totalWeigh_; }
    const std::vector<float>& spawnProbabilities() const { return spawnProbabilities_; }
    engine::Material* floorMaterial() const { return floorMaterial_; }
    engine::Material* wallsExteriorMaterial() const { return wallsExteriorMaterial_; }
    engine::Material* wallsInteriorMaterial() const { return wallsInteriorMaterial_; }
    engine::Material* roofMaterial() const { return roofMaterial_; }

    static void Reflect(engine::TypeBuilder<Storage>& t) {
        t.Field("displayRoof", &Storage::displayRoof)
            .Field("floor", &Storage::floor)
            .Field("walls", &Storage::walls)
            .Field("roof", &Storage::roof)
            .Field("money", &Storage::money)
            .Field("spawnPositions", &Storage::spawnPositions)
            .Field("content", &Storage::content)
            .Field("onPurchase", &Storage::onPurchase)
            .Field("unlockArea", &Storage::unlockArea)
            .Field("itemsDisplayDuration", &Storage::itemsDisplayDuration)
            .Field("normalFloorMaterials", &Storage::normalFloorMaterials)
            .Field("normalWallsMaterials", &Storage::normalWallsMaterials)
            .Field("luckyStorageMaterial", &Storage::luckyStorageMaterial)
            .Field("shineFX", &Storage::shineFX)
            .Field("luckyTextFX", &Storage::luckyTextFX)
            .Field("pickUpFTUEDisplay", &Storage::pickUpFTUEDisplay)
            .Field("lightRay", &Storage::lightRay)
            .Method("Open", &Storage::Open)
            .Method("OnItemSold", &Storage::OnItemSold);
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Open();
    void OnItemSold();
    void ParseItemsSpawnData();
    const ItemsSpawnData* GetItemSpawnData(int itemCount, EconomyDraws& draws) const;
    void SpawnItems(const ItemsSpawnData& spawnData, int totalValue, const UAStorageData* storageData,
                    EconomyDraws& draws);
    StorageItem* SpawnItem(const ItemData* kind, engine::Transform* point, int index, int price);
    void ShowOpened(engine::Material* floorSource, engine::Material* wallsSource);
    void ItemPickUpFTUEComplete_OnValueUpdated(bool complete);
    void StorageItem_OnItemPickedUp(StorageItem* item);

    GameParameters* gameParameters_ = nullptr;  // a data asset: lives as long as the scene
    bool isLucky_ = false;
    int unlockPrice_ = 0;
    int totalValue_ = 0;
    int soldItemCount_ = 0;
    std::vector<ItemData*> itemKinds_;
    int floorMaterialIndex_ = -1;
    int wallsMaterialIndex_ = -1;
    std::map<int, std::vector<engine::Ref<engine::Transform>>> spawnPointsByItemCount_;
    float totalWeigh_ = 0.0f;
    std::vector<float> spawnProbabilities_;
    engine::Material* floorMaterial_ = nullptr;
    engine::Material* wallsExteriorMaterial_ = nullptr;
    engine::Material* wallsInteriorMaterial_ = nullptr;
    engine::Material* roofMaterial_ = nullptr;
    engine::Color roofColor_;
    bool purchased_ = false;
    bool subscribed_ = false;
};

}  // namespace StorageYard
