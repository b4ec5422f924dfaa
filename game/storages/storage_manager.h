#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/storages/storage.h"

namespace StorageYard {

class GameParameters;
struct SavedStorage;

// Owns the row of storages: drops a new row in with poofs and haptics on the bounces, decides which
// storages are lucky, hides the other pads once one is bought, and sends the row away when its
// level is complete.
class StorageManager : public engine::Component {
public:
    engine::Ref<engine::ObjectTemplate> storageTemplate;  // its root carries a Storage
    std::vector<engine::Ref<engine::Transform>> storagePoints;
    std::vector<engine::Ref<engine::ParticleSystem>> bigPoofFXs;     // first bounce, one per point
    std::vector<engine::Ref<engine::ParticleSystem>> mediumPoofFXs;  // second bounce
    std::vector<engine::Ref<engine::ParticleSystem>> smallPoofFXs;   // third bounce
    std::vector<engine::Ref<Storage>> storages;                      // the current row, in point order
    float clearMoveDuration = 1.0f;
    float spawnMoveDuration = 1.0f;

    void ResetStorages(GameParameters* gameParameters);
    void ResetStoragesIfEmpty(GameParameters* gameParameters);
    void ClearStorages();
    void SpawnStorages(GameParameters* gameParameters);
    // Drops in the row a saved level left, one saved storage per point, with `bought` (an index, or
    // -1) open. False (logged) when a saved storage does not fit its point's storage.
    bool RestoreStorages(GameParameters* gameParameters, const std::vector<SavedStorage>& row, int bought);

    static void Reflect(engine::TypeBuilder<StorageManager>& t) {
        t.Field("storageTemplate", &StorageManager::storageTemplate)
            .Field("storagePoints", &StorageManager::storagePoints)
            .Field("bigPoofFXs", &StorageManager::bigPoofFXs)
            .Field("mediumPoofFXs", &StorageManager::mediumPoofFXs)
            .Field("smallPoofFXs", &StorageManager::smallPoofFXs)
            .Field("clearMoveDuration", &StorageManager::clearMoveDuration)
            .Field("spawnMoveDuration", &StorageManager::spawnMoveDuration);
    }

private:
    void OnStoragePurchased();
    Storage* Instantiate(size_t index);
    void DropIn(Storage* storage, size_t index);
};

}  // namespace StorageYard
