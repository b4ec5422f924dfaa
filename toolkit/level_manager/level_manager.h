#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/level_manager/level.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/level_sequence.h"

namespace DrovaneTools::Levels {

// Loads the level of a number from its sequence (optionally unloading the active one first) and
// reports start, progress and finish through the request's callbacks. Each load works on a copy of
// the level's data, kept for the manager's lifetime.
class LevelManager : public Singleton<LevelManager> {
public:
    static constexpr SingletonAttribute kSingletonAttribute{KeepAcrossScenesMode::Disable, MultipleInstanceMode::Ignore,
                                                            AutoCreateMode::Disable, DestroyMode::WholeObject};

    struct sLoadingLevelInfos {
        int _index = -1;
        LevelCallback _onStartLoad;
        LevelProgressCallback _onProgressLoad;
        LevelCallback _onFinishLoad;
    };

    engine::Ref<LevelSequence> m_levelSequence;
    // The data of the level loaded last.
    engine::Ref<LevelData> ActiveLevelData;

    void LoadLevel(int index, LevelCallback onStartLoad = {}, LevelProgressCallback onProgressLoad = {},
                   LevelCallback onFinishLoad = {}, bool autoUnload = true);
    // Plays the given data; recorded with the index -1.
    void LoadLevel(LevelData* levelData, LevelCallback onStartLoad = {}, LevelProgressCallback onProgressLoad = {},
                   LevelCallback onFinishLoad = {}, bool autoUnload = true);
    // Unloads the first loaded copy of the sequence's level for the number; the copy stays listed.
    void Unload(int index, LevelCallback onFinishUnload = {});

    // Null when there is no active data or its level is gone.
    Level* ActiveLevel() const { return ActiveLevelData ? ActiveLevelData->Level.Get() : nullptr; }
    template <class T>
    T* GetActiveLevel() const {
        return dynamic_cast<T*>(ActiveLevel());
    }
    template <class T>
    T* GetActiveLevelData() const {
        return dynamic_cast<T*>(ActiveLevelData.Get());
    }
    LevelSequence* GetLevelSequence() const { return m_levelSequence.Get(); }
    std::vector<LevelData*> GetAllLoadedLevelData() const;
    LevelData* GetLoadedLevelDataAt(int i) const;
    // The number of load requests recorded.
    int LoadedLevelDataCount() const { return static_cast<int>(m_loadingLevelsInfo.size()); }

    static void Reflect(engine::TypeBuilder<LevelManager>& t) {
        t.Field("m_levelSequence", &LevelManager::m_levelSequence);
    }

protected:
    void OnCreate() override;

private:
    void Request(int index, LevelData* levelData, LevelCallback onStartLoad, LevelProgressCallback onProgressLoad,
                 LevelCallback onFinishLoad, bool autoUnload);
    void AddLevel(const sLoadingLevelInfos& info, engine::Ref<LevelData> levelData);

    std::vector<std::unique_ptr<LevelData>> m_loadedLevels;
    std::vector<sLoadingLevelInfos> m_loadingLevelsInfo;
};

}  // namespace DrovaneTools::Levels
