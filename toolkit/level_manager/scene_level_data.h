#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/async_operation.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/scene_reference.h"

namespace DrovaneTools::Levels {

class SceneLevel;

// A level that is a scene added to the loaded ones over several frames. Its first root object that
// holds a SceneLevel (in itself or a child) becomes the level.
class SceneLevelData : public LevelData {
public:
    SceneReference m_sceneReference;
    // The running load or unload.
    std::shared_ptr<const engine::AsyncOperation> m_asyncOperation;

    static void Reflect(engine::TypeBuilder<SceneLevelData>& t) {
        t.Base<LevelData>().Field("m_sceneReference", &SceneLevelData::m_sceneReference);
    }

protected:
    void Load(LevelProgressCallback onProgress, LevelCallback onFinish) override;
    void Unload(LevelCallback onFinish) override;
    virtual void OnLevelCreated(SceneLevel& /*level*/) {}

private:
    static engine::Routine CheckLoadProgression(engine::Ref<SceneLevelData> self,
                                                std::shared_ptr<const engine::AsyncOperation> load,
                                                LevelProgressCallback onProgress, LevelCallback onFinish);
    static engine::Routine CheckUnloadProgression(engine::Ref<SceneLevelData> self,
                                                  std::shared_ptr<const engine::AsyncOperation> load,
                                                  LevelCallback onFinish);
    void LevelLoaded(const engine::AsyncOperation& load, const LevelCallback& onFinish);

    int loadedSceneHandle_ = 0;
};

}  // namespace DrovaneTools::Levels
