#pragma once

#include "toolkit/level_manager/level_sequence.h"

namespace DrovaneTools::Levels {

// The levels in order; past the end it loops over the entries from m_resetIndex on.
class LevelSequenceByLoop : public LevelSequence {
public:
    std::vector<engine::Ref<LevelData>> m_levelsData;
    int m_resetIndex = 0;

    LevelData* GetLevel(int index) override;
    std::vector<SceneLevelData*> GetSceneLevelsData() const override;

    static void Reflect(engine::TypeBuilder<LevelSequenceByLoop>& t) {
        t.Base<LevelSequence>()
            .Field("m_levelsData", &LevelSequenceByLoop::m_levelsData)
            .Field("m_resetIndex", &LevelSequenceByLoop::m_resetIndex);
    }

protected:
    // Shared with the hub sequence.
    static LevelData* LoopedLevel(const Asset& sequence, const std::vector<engine::Ref<LevelData>>& levels,
                                  int resetIndex, int index);
};

}  // namespace DrovaneTools::Levels
