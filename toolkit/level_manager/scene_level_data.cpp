/*
 * Loads a level by adding its scene asynchronously and unloads it the same way. Load starts the
 * scene operation and hands it to a routine on the shared host, which polls it once a frame and
 * then lets LevelLoaded activate the scene, link the level and report the finish. Unload starts a
 * second routine that first waits for the stored operation to end. The two share m_asyncOperation,
 * the latest operation, and loadedSceneHandle_, which names the scene to remove.
 */
#include "toolkit/level_manager/scene_level_data.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_manager_routine_host.h"
#include "toolkit/level_manager/scene_level.h"

namespace DrovaneTools::Levels {

void SceneLevelData::Load(LevelProgressCallback onProgress, LevelCallback onFinish) {
    engine::World& world = engine::World::Current();
    auto load = world.LoadSceneAsync(m_sceneReference.sceneName);
    m_asyncOperation = load;
    // Kept from the start of the load, so the unload routine can name the scene even if
    // LevelLoaded found no level in it.
    loadedSceneHandle_ = load->sceneHandle();
    LevelManagerRoutineHost* host = LevelManagerRoutineHost::Instance();
    if (!host) return;  // the application is quitting
    host->StartRoutine(CheckLoadProgression(this, std::move(load), std::move(onProgress), std::move(onFinish)));
}

engine::Routine SceneLevelData::CheckLoadProgression(engine::Ref<SceneLevelData> self,
                                                     std::shared_ptr<const engine::AsyncOperation> load,
                                                     LevelProgressCallback onProgress, LevelCallback onFinish) {
    // The last report is the finished load's 1, so a progress bar is seen full.
    for (;;) {
        if (onProgress) onProgress(load->progress());
        if (load->isDone()) break;
        co_await engine::Wait::NextFrame();
    }
    co_await engine::Wait::Seconds(0.0f);
    // The routine runs on the host and can outlive this data, so the reference is resolved only
    // after the waits.
    if (SceneLevelData* data = self.Get()) {
        data->LevelLoaded(*load, onFinish);
    } else {
        // Its manager is gone, and with it the only way to unload the scene.
        engine::World& world = engine::World::Current();
        world.UnloadSceneAsync(world.SceneWithHandle(load->sceneHandle()));
    }
}

void SceneLevelData::LevelLoaded(const engine::AsyncOperation& load, const LevelCallback& onFinish) {
    engine::World& world = engine::World::Current();
    engine::Scene* scene = world.SceneWithHandle(load.sceneHandle());
    // Neither error path calls onFinish, and Level and the manager's ActiveLevelData keep their
    // earlier values.
    if (load.failed() || !scene) {
        engine::Log::Error("Scene level '" + m_id + "': scene '" + m_sceneReference.sceneName +
                               "' could not be loaded",
                           this);
        return;
    }
    world.SetActiveScene(scene);
    const std::vector<engine::SceneObject*> roots = scene->GetRootObjects();
    SceneLevel* level = nullptr;
    for (engine::SceneObject* root : roots)
        if ((level = root->GetComponentInChildren<SceneLevel>(true))) break;
    if (!level) {
        engine::Log::Error("Scene level '" + m_id + "': scene '" + m_sceneReference.sceneName +
                               "' holds no SceneLevel",
                           this);
        return;
    }
    // Level and data point at each other before OnLevelCreated and onFinish run, so both can rely
    // on the links.
    level->LevelData = this;
    level->RootObjects.assign(roots.begin(), roots.end());
    Level = level;
    if (LevelManager* manager = LevelManager::Instance()) manager->ActiveLevelData = this;
    OnLevelCreated(*level);
    engine::Log::Message("CheckLoadProgression Ended ");
    if (onFinish) onFinish();
}

void SceneLevelData::Unload(LevelCallback onFinish) {
    LevelManagerRoutineHost* host = LevelManagerRoutineHost::Instance();
    if (!host) return;
    host->StartRoutine(CheckUnloadProgression(this, m_asyncOperation, std::move(onFinish)));
}

engine::Routine SceneLevelData::CheckUnloadProgression(engine::Ref<SceneLevelData> self,
                                                       std::shared_ptr<const engine::AsyncOperation> load,
                                                       LevelCallback onFinish) {
    // A scene still being built would otherwise come alive after its unload.
    while (load && !load->isDone())
        co_await engine::Wait::NextFrame();
    SceneLevelData* data = self.Get();
    // If the data went away during the wait, onFinish is not called.
    if (!data) co_return;
    engine::World& world = engine::World::Current();
    auto unload = world.UnloadSceneAsync(world.SceneWithHandle(data->loadedSceneHandle_));
    // From here on m_asyncOperation follows the unload instead of the finished load.
    data->m_asyncOperation = unload;
    while (!unload->isDone())
        co_await engine::Wait::NextFrame();
    co_await engine::Wait::Seconds(0.0f);
    if (onFinish) onFinish();
}

}  // namespace DrovaneTools::Levels

SY_REGISTER_TYPE(DrovaneTools::Levels::SceneLevelData);
