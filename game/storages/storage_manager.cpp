/*
 * Replaces and restores the row of storages, one per storage point. ClearStorages slides the old
 * row away and SpawnStorages drops in a new one, handing a single economy stream from storage to
 * storage; RestoreStorages builds the row from a save instead. Both ways pass through Instantiate
 * and DropIn, which fill the shared storages list and listen for purchases. A purchase switches
 * off the other pads, and ResetStoragesIfEmpty brings the next row once a storage is sold out.
 */
#include "game/storages/storage_manager.h"

#include "engine/core/random.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_parameters.h"
#include "game/flow/level_save.h"
#include "game/trade/money_pack.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {
namespace {

// The instants at which the out-bounce ease touches the ground: 1/2.75, 2/2.75 and 2.5/2.75.
constexpr float kFirstBounce = 0.364f;
constexpr float kSecondBounce = 0.727f;
constexpr float kThirdBounce = 0.909f;

// The reference is captured by value and tested when the delay ends, so an effect that has gone by
// then is skipped.
void PlayLater(float delay, const engine::Ref<engine::ParticleSystem>& fx) {
    engine::TweenValues::DelayedCall(delay, [fx] {
        if (fx) fx->Play();
    });
}

}  // namespace

// Clearing comes first because it walks the storages list, which SpawnStorages empties and
// refills; the other way round, the new row would slide away.
void StorageManager::ResetStorages(GameParameters* gameParameters) {
    ClearStorages();
    SpawnStorages(gameParameters);
}

void StorageManager::ResetStoragesIfEmpty(GameParameters* gameParameters) {
    // The row stays while any money pack is left. After that one sold-out storage is enough, and
    // the loop returns at once because storages has been refilled under it.
    if (!MoneyPack::moneyPacks.empty()) return;
    for (size_t i = 0; i < storages.size(); ++i) {
        Storage* storage = storages[i];
        if (!storage || !storage->SoldOut()) continue;
        // Analytics must still see the completed level's number.
        if (GameController* controller = GameController::Instance()) controller->LevelComplete();
        ClearStorages();
        SpawnStorages(gameParameters);
        engine::Haptics::Success();
        GameSounds::Play(GameSound::LevelComplete);
        return;
    }
}

void StorageManager::ClearStorages() {
    for (const auto& storage : storages) {
        if (!storage) continue;
        engine::Transform* t = storage->transform();
        // Held by the completion callback, which runs after storages has been refilled and checks
        // that the object still exists.
        engine::Ref<engine::SceneObject> object = storage->sceneObject();
        engine::DOMove(t, t->position() + engine::Vector3::forward * 25.0f, clearMoveDuration)
            .SetEase(engine::Ease::InSine)
            .OnComplete([object] {
                if (object) object->world().Destroy(object.Get());
            });
    }
}

void StorageManager::SpawnStorages(GameParameters* gameParameters) {
    storages.clear();
    if (!storageTemplate || !gameParameters) return;
    const int count = static_cast<int>(storagePoints.size());
    GameController* controller = GameController::Instance();
    const int level = controller ? controller->level.Value() : 0;
    // A row's economy follows the run's seed and its level; a row outside a game (no level to
    // tell rows apart) draws its stream from the global generator.
    EconomyDraws draws(controller ? engine::Random::Seed() : engine::Random::NextU32(), level);
    const int luckyIndex = Pricing::LuckyIndex(count, draws);

    const std::vector<UAStorageData>* scripted = nullptr;
    if (gameParameters->uaScenario && controller) {
        const auto& byLevel = gameParameters->uaScenario->storagesDataByLevel;
        auto it = byLevel.find(level);
        if (it != byLevel.end()) scripted = &it->second;
    }

    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(i);
        Storage* storage = Instantiate(index);
        if (!storage) continue;
        const bool lucky = Pricing::IsLucky(i, luckyIndex, gameParameters->extraLuckyProbability.Value(), draws);
        // A script shorter than the row leaves the rest to the draws: with two entries and three
        // points, the third storage gets null.
        const UAStorageData* data = scripted && index < scripted->size() ? &(*scripted)[index] : nullptr;
        storage->Init(gameParameters, lucky, data, &draws);
        DropIn(storage, index);
    }
    // One set of haptics serves the whole row, however many storages land. With a
    // spawnMoveDuration of 2 seconds they come at 0.728, 1.454 and 1.818 seconds.
    engine::TweenValues::DelayedCall(spawnMoveDuration * kFirstBounce, [] { engine::Haptics::HeavyImpact(); });
    engine::TweenValues::DelayedCall(spawnMoveDuration * kSecondBounce, [] { engine::Haptics::MediumImpact(); });
    engine::TweenValues::DelayedCall(spawnMoveDuration * kThirdBounce, [] { engine::Haptics::LightImpact(); });
}

bool StorageManager::RestoreStorages(GameParameters* gameParameters, const std::vector<SavedStorage>& row,
                                     int bought) {
    storages.clear();
    if (!storageTemplate || !gameParameters || row.size() != storagePoints.size()) return false;
    for (size_t index = 0; index < row.size(); ++index) {
        Storage* storage = Instantiate(index);
        if (!storage) return false;
        const bool restored = storage->Restore(gameParameters, row[index]);
        // Done before the result is checked, so that a storage that failed to restore is also in
        // storages, where ClearStorages can reach it.
        DropIn(storage, index);
        if (!restored) return false;
    }
    // A negative index means nothing was bought. Opening waits until the whole row is listed, so
    // that OnStoragePurchased reaches every other pad.
    if (bought >= 0 && static_cast<size_t>(bought) < storages.size()) {
        const SavedStorage& saved = row[static_cast<size_t>(bought)];
        storages[static_cast<size_t>(bought)]->OpenRestored(saved.floorMaterial, saved.wallsMaterial);
    }
    engine::TweenValues::DelayedCall(spawnMoveDuration * kFirstBounce, [] { engine::Haptics::HeavyImpact(); });
    engine::TweenValues::DelayedCall(spawnMoveDuration * kSecondBounce, [] { engine::Haptics::MediumImpact(); });
    engine::TweenValues::DelayedCall(spawnMoveDuration * kThirdBounce, [] { engine::Haptics::LightImpact(); });
    return true;
}

// Starts the storage 10 units above its point, from where DropIn lets it fall. Callers must skip a
// null result, since DropIn reads the same point unchecked.
Storage* StorageManager::Instantiate(size_t index) {
    engine::Transform* point = storagePoints[index];
    if (!point) return nullptr;
    return storageTemplate->Instantiate<Storage>(point->position() + engine::Vector3::up * 10.0f, point->rotation(),
                                                 transform());
}

// The drop with its bounces, and the row's bookkeeping.
void StorageManager::DropIn(Storage* storage, size_t index) {
    engine::DOMove(storage->transform(), storagePoints[index]->position(), spawnMoveDuration)
        .SetEase(engine::Ease::OutBounce);
    storage->onPurchase.AddListener({this, &StorageManager::OnStoragePurchased});
    storages.push_back(storage);
    // The effect lists may be shorter than the row; storages beyond their end land without that
    // effect.
    if (index < bigPoofFXs.size()) PlayLater(spawnMoveDuration * kFirstBounce, bigPoofFXs[index]);
    if (index < mediumPoofFXs.size()) PlayLater(spawnMoveDuration * kSecondBounce, mediumPoofFXs[index]);
    if (index < smallPoofFXs.size()) PlayLater(spawnMoveDuration * kThirdBounce, smallPoofFXs[index]);
}

void StorageManager::OnStoragePurchased() {
    // Relies on the bought storage having set its purchased flag before raising the event, which
    // keeps its own pad active.
    for (const auto& storage : storages)
        if (storage && !storage->Purchased() && storage->unlockArea)
            storage->unlockArea->sceneObject()->SetActive(false);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::StorageManager);
